#include "Common/CommonNotice.h"

namespace vantorel {

Published<bool>& CommonNotice::isForceUpdate()
{
    static Published<bool> value;
    return value;
}

} // namespace vantorel
