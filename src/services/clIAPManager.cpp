#include "services/clIAPManager.h"

#include "core/clGameRefs.h"
#include "platform/SceneObject.h"

void clIAPManager::onCreate() { clGameRefs::pIAPManager = this; }

// No store: the callbacks are kept by nobody and never called.
void clIAPManager::mPurchaseProduct(const std::string&, Callback) {}

void clIAPManager::mRestoreTransactions(Callback) {}

void clIAPManager::mApplyPurchase(const std::string&) {}

void clIAPManager::mTransactionStart(Callback) {}

void clIAPManager::mTransactionStatus(enTransaction, const std::string&) {}

void clIAPManager::mTransactionCallback(int) {}
