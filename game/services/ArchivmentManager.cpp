// Achievements: registration only for now; reports come with the game-services work.
#include "game/services/ArchivmentManager.h"

namespace game {

platform::Instance<ArchivmentManager> ArchivmentManager::instance;

void ArchivmentManager::Start() {
    instance = this;
}

void ArchivmentManager::CubeCheckValue(int) {}

void ArchivmentManager::Counters(const std::string&, const std::string&, int) {}

void ArchivmentManager::DisplayAchivment(const std::string&) {}

void ArchivmentManager::SetHighScore(int) {}

}  // namespace game
