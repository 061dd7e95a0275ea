#pragma once

// The unit-growth content: the catalog icons, the filter, reinforcement, awakening, item-list and
// ticket-exchange templates and popups, the four growth effects, the sample awakening voices, and the
// home page "Unit" (both catalogs, the detail panels, the ticket counters and the item list).
class CatalogContent {
  public:
    CatalogContent() = delete;

    static void Register();
};
