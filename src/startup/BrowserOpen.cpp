/*
 * Passes on whatever Url holds at the moment of the call.
 */
#include "startup/BrowserOpen.h"

#include "foundation/WebLink.h"

void BrowserOpen::Open() {
    WebLink::Open(Url);
}
