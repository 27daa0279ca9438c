#pragma once

// A HOME and XDG data and configuration folders of the test's own, so that nothing a
// test does reaches the user's record or settings. Made before the application object,
// which reads them once.

#include <QTemporaryDir>

namespace tamireso::testing {

class PrivateHome {
public:
    PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    QString path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};

// One private home for the whole test program, made at the first call.
const PrivateHome& privateHome();

} // namespace tamireso::testing
