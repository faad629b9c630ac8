#pragma once
// One posted notification: who sent it, its name and an optional data table
// ("result", "dataStr", "dataStr2", ...). Handlers share it and may keep it.

#include <any>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/SceneObject.h"
#include "platform/Script.h"

class clNotification {
public:
    using DataTable = std::unordered_map<std::string, std::any>;

    tj::Weak<tj::Script> pSender;     // may be none
    std::string pName;
    std::shared_ptr<DataTable> pData;  // may be null: handlers must cope

    clNotification(tj::Script* aSender, std::string aName) : pSender(aSender), pName(std::move(aName)) {}
    clNotification(tj::Script* aSender, std::string aName, std::shared_ptr<DataTable> aData)
        : pSender(aSender), pName(std::move(aName)), pData(std::move(aData)) {}
};
