#pragma once

// Registers the start-up scenes and their own templates: the scenes "Logo" and "Title", the download
// confirmation "Prefab/PatchDownloads_PopUp" and the content check's error popup.
class TitleContent {
  public:
    static void Register();
};
