#pragma once

#include <cstdint>
#include <string>

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/reactive/ReactiveCollection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The battle's message area: the running log and two speech lines that every switch clears.
class DispManager : public SingletonManager<DispManager> {
  public:
    enum class SpeechType : int32_t { Normal = 0 };

    plat::Ref<plat::Image> SpeechSprite;
    plat::Ref<plat::Text> SpeechText1;
    plat::Ref<plat::Text> SpeechText2;
    plat::Ref<plat::Text> LogText;
    // Log entries: adding one writes it to the log. Entries are never removed.
    plat::ReactiveCollection<std::string> strings;

    // Appends text1 to the log and completes after time seconds of game time.
    plat::Task<> Speech(std::string text1, float time);
    // Types text1 into the first speech line and sets the second; any type but Normal leaves both empty.
    plat::Task<> Speech(std::string text1, std::string text2, SpeechType type);
    // Empties the two speech lines; the log stays.
    void Clear();

  protected:
    void Start() override;

  private:
    void Append(const std::string& line);
};
