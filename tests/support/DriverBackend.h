#pragma once
// The driver's backend as the type a test started it as. Throws (the test
// fails) when none started or it is another.

#include <stdexcept>

#include "app/Driver.h"

namespace tjtest {

template <class BackendType>
BackendType& backendAs(tj::Driver& driver) {
    tj::Backend* backend = driver.backend();
    if (!backend) throw std::logic_error("the driver started no backend");
    return dynamic_cast<BackendType&>(*backend);
}

}  // namespace tjtest
