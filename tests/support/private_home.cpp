#include "support/private_home.h"

namespace tamireso::testing {

PrivateHome::PrivateHome()
{
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
}

const PrivateHome& privateHome()
{
    static const PrivateHome home;
    return home;
}

} // namespace tamireso::testing
