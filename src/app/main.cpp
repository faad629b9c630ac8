/*
 * Hands the command line to tj::runProcess and returns its answer as the exit code.
 */
#include "app/Driver.h"

int main(int argc, char** argv) { return tj::runProcess(argc, argv); }
