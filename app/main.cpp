#include "platform/log/Log.h"

int main() {
    plat::log::AddConsoleSink();
    plat::log::Info("Vandrelis client");
    return 0;
}
