/*
 * Empty bodies for the iOS calls that take arguments: each ignores them, and those that return
 * text give back an empty string.
 */
#include "services/clIOSTools.h"

void clIOSTools::mGetProductSKU(const std::string&, std::string&) {}

// Unlike the two-argument form, this one cannot preserve a SKU the caller already holds: assigning
// its result overwrites that with an empty string.
std::string clIOSTools::mGetProductSKU(const std::string&) { return {}; }

std::string clIOSTools::mGetGameCenterID(const std::string&) { return {}; }

void clIOSTools::mAddNotification(const std::string&, const std::string&, const std::string&, const std::string&,
                                  const std::string&) {}

void clIOSTools::mShareMedia(const std::string&, const std::string&) {}

void clIOSTools::mShareMedia(const std::string&, const std::string&, const tj::Texture&) {}
