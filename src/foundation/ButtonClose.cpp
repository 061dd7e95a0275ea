/*
 * Starts opening and closing as detached tasks, so neither caller waits.
 */
#include "foundation/ButtonClose.h"

void ButtonClose::Start() {
    OpenPopup().Forget();
}

void ButtonClose::Close() {
    ClosePopup(true).Forget();
}
