#pragma once

#include "support/TestEnvironment.h"

#include <QString>

namespace drav::test {

// A branch's three databases, made empty with the project's schema in the test's folder.
struct StoreFiles
{
    explicit StoreFiles(const TestEnvironment& env);

    QString korb;
    QString library;
    QString users;
};

} // namespace drav::test
