// Ends the span opened by "platform/StbWarningsOff.h".
#pragma GCC diagnostic pop
