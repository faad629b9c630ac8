#pragma once
// A social service that records what the game asks for and holds each
// completion until the test delivers it (or delivers at once when told to),
// so that both early and late completions can be driven. It installs itself
// for its lifetime and puts the previous service back when it goes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/SocialService.h"

namespace tjtest {

class RecordingSocialService : public tj::SocialService {
public:
    struct Call {
        std::string kind;  // authenticate, reportScore, reportAchievementProgress, loadAchievements,
                           // showAchievementsScreen, showLeaderboardScreen
        std::string id;    // board or achievement id
        double value = 0;  // score or percentage
    };

    std::vector<Call> calls;
    bool authenticated = false;
    // When set, completions run inside the call with this answer.
    std::optional<bool> answerAtOnce;
    std::vector<tj::AchievementRecord> achievements;  // what a load delivers

    RecordingSocialService() : previous_(tj::setSocialService(this)) {}
    ~RecordingSocialService() override { tj::setSocialService(previous_); }
    RecordingSocialService(const RecordingSocialService&) = delete;
    RecordingSocialService& operator=(const RecordingSocialService&) = delete;

    bool available() const override { return true; }
    bool isAuthenticated() const override { return authenticated; }

    void authenticate(Done done) override { record({"authenticate", "", 0}, std::move(done)); }
    void reportScore(int64_t score, std::string_view boardId, Done done) override {
        record({"reportScore", std::string(boardId), static_cast<double>(score)}, std::move(done));
    }
    void reportAchievementProgress(std::string_view achievementId, double percent, Done done) override {
        record({"reportAchievementProgress", std::string(achievementId), percent}, std::move(done));
    }
    void loadAchievements(AchievementsLoaded loaded) override {
        calls.push_back({"loadAchievements", "", 0});
        if (loaded) loaded(achievements);
    }
    void showAchievementsScreen() override { calls.push_back({"showAchievementsScreen", "", 0}); }
    void showLeaderboardScreen() override { calls.push_back({"showLeaderboardScreen", "", 0}); }

    // Delivers the held completions in order with `success`.
    void complete(bool success) {
        auto held = std::move(pending_);
        pending_.clear();
        for (auto& done : held)
            if (done) done(success);
    }
    size_t pending() const { return pending_.size(); }
    // Forgets what was asked so far, dropping held completions unanswered.
    void forget() {
        calls.clear();
        pending_.clear();
    }

    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.kind);
        return out;
    }

private:
    void record(Call call, Done done) {
        calls.push_back(std::move(call));
        if (answerAtOnce) {
            if (done) done(*answerAtOnce);
        } else {
            pending_.push_back(std::move(done));
        }
    }

    tj::SocialService* previous_;
    std::vector<Done> pending_;
};

}  // namespace tjtest
