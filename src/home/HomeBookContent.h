#pragma once

// Registers the home side features' content that is not the present box or the missions: the
// favourite-unit popup "FavoriteUnit", and the ranking page with its four card templates.with its cell on the profile's
// template object.
class HomeBookContent {
  public:
    HomeBookContent() = delete;

    static void Register();
};
