#pragma once

#include "test_support.h"

#include <QObject>

namespace testsupport {

// The base of the tests that reach the fake back-end without a screen: the process prepared once, and the
// preferences, secrets and holders cleared before each test function.
class ServiceTestCase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareProcess(); }
    void init() { resetApplicationState(); }
};

} // namespace testsupport
