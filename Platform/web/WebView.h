#pragma once

namespace vantorel {

/// Forgets the cookies, the cache and the storage of all pages. Does nothing if none was ever shown.
void dropWebData();

} // namespace vantorel
