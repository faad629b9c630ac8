#include "services/clIAPManager.h"

#include <utility>

#include "core/clGameRefs.h"
#include "platform/SceneObject.h"

void clIAPManager::onCreate() { clGameRefs::pIAPManager = this; }

// No store: the callbacks are kept by nobody and never called.
void clIAPManager::mPurchaseProduct(const std::string&, Callback) {}

void clIAPManager::mRestoreTransactions(Callback) {}

void clIAPManager::mApplyPurchase(const std::string&) {}

// The steps a store drives one transaction through. Whatever the store
// reports, the caller hears one result at most: a second report, or one
// after the end, finds no callback left.
void clIAPManager::mTransactionStart(Callback aCallback) {
    pTransaction = stTransaction{};
    pTransaction.pCallback = std::move(aCallback);
}

void clIAPManager::mTransactionStatus(enTransaction aStatus, const std::string& aMsg) {
    pTransaction.pStatus = aStatus;
    pTransaction.pMsg = aMsg;
}

void clIAPManager::mTransactionEnd() {
    pTransaction = stTransaction{};
    pRestore = false;
}

void clIAPManager::mTransactionCallback(int aResult) {
    // Taken out first: the callback may start the next transaction.
    Callback callback = std::move(pTransaction.pCallback);
    pTransaction.pCallback = nullptr;
    if (callback) callback(aResult);
}
