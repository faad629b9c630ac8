#pragma once
// The purchase facade for the game's one product, "noads". No store stands
// behind it in this game: no purchase or restore ever calls back. Callers
// are written against these operations so that a store can be put behind
// them: a purchase or restore calls its callback once with cRESULT_OK or
// cRESULT_FAILED.
//
// The operations are virtual so that a store's manager (or a test's) can
// stand in for this one.
//
// The object registers itself in clGameRefs::pIAPManager when it is made.

#include <functional>
#include <string>

#include "platform/Script.h"

class clIAPManager : public tj::Script {
public:
    using Callback = std::function<void(int aResult)>;

    enum class enPrgCtrl { Null = 0, FadeIn = 1, PopUp = 2, FadeOut = 3 };
    enum class enTransaction { None = 0, Purchasing = 1, Purchased = 2, Failed = 3, Restoring = 4, Restored = 5 };

    struct stTransaction {
        Callback pCallback;
        enTransaction pStatus = enTransaction::None;
        std::string pMsg;
    };

    static inline const std::string cPRODUCT_NOADS = "noads";
    static constexpr int cRESULT_OK = 1;
    static constexpr int cRESULT_FAILED = 2;

    std::string cSTATUS_MSG_PURCHASING = "Product purchasing...";
    std::string cSTATUS_MSG_PURCHASED = "Product purchased!";
    std::string cSTATUS_MSG_FAILED = "Transaction failed!";
    std::string cSTATUS_MSG_RESTORE = "Products restored!";

    enPrgCtrl pPrgCtrl = enPrgCtrl::Null;
    stTransaction pTransaction;
    int pPopUpID = -1;
    bool pRestore = false;

    void onCreate() override;

    // Whether a store stands behind the facade; the screens offer the
    // no-ads and restore buttons only then. A store's manager answers true.
    virtual bool mHasStore() const { return false; }

    virtual void mInitiate() {}
    virtual void mGetProducts() {}
    virtual void mPurchaseProduct(const std::string& aProduct, Callback aCallback);
    virtual void mRestoreTransactions(Callback aCallback);
    virtual void mRestoreTransactions() {}
    // Where a bought product takes effect.
    virtual void mApplyPurchase(const std::string& aProduct);

    // One transaction: start with the caller's callback, report statuses,
    // deliver the result (to the callback, once), end.
    virtual void mTransactionStart(Callback aCallback);
    virtual void mTransactionStatus(enTransaction aStatus, const std::string& aMsg);
    virtual void mTransactionEnd();
    virtual void mTransactionCallback(int aResult);
};
