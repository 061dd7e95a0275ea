#pragma once

// Registers the home side features' content that is not the present box or the missions: the
// favourite-unit popup "FavoriteUnit", the ranking page with its four card templates, and
// the picture book on the page "Other" with its three cell templates.with its cell on the profile's
// template object.
class HomeBookContent {
  public:
    HomeBookContent() = delete;

    static void Register();
};
