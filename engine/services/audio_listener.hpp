#pragma once
// The global listener volume, under which every audio source plays.

namespace engine {

class AudioListener {
  public:
    float volume() const { return m_volume; }
    void setVolume(float volume);  // one `listener` trace line

  private:
    float m_volume = 1;
};

}  // namespace engine
