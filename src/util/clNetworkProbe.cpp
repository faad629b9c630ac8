/*
 * Requests one page's status through the current world's web service, under a connect limit and a
 * total limit, and reduces the outcome to true or false.
 */
#include "util/clNetworkProbe.h"

#include <exception>

#include "platform/Application.h"
#include "platform/WebRequest.h"
#include "platform/World.h"
#include "util/clAuxFunctions.h"

bool clNetworkProbe::mIsNetworkAvailable() {
    try {
        tj::WebRequestOptions options;
        options.connectTimeoutSeconds = cPROBE_CONNECT_SECONDS;
        options.totalTimeoutSeconds = cPROBE_TOTAL_SECONDS;
        tj::World* world = tj::World::currentOrNull();
        // Without a current world there is nothing to send the request through, so the answer is
        // false.
        if (!world) return false;
        const tj::WebStatus status = world->application().web().getStatus(cPROBE_URL, options);
        // 299 has always counted as no network here.
        return status.error.empty() && status.statusCode >= 200 && status.statusCode < 299;
    } catch (const std::exception&) {
        return false;
    }
}

bool clAuxFunctions::mIsNetworkAvailable() { return clNetworkProbe::mIsNetworkAvailable(); }
