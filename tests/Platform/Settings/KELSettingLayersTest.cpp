//===- KELSettingLayersTest.cpp - Layers and locks against an oracle ------===//
#include "KELSettingsTestSupport.h"

#include <random>

using namespace kelsettingstest;

namespace {

// ---------------------------------------------------------------------------
// The oracle: the resolution rule written again, independently of the store.
// Values name their layer: "ref2", "ref1:locked", "user", ...

enum class State { Absent, Set, Locked };

// One layer's entry for one setting. A lock without a value is possible: locking a setting that no
// layer gives a value leaves value empty and locked true.
struct Cell {
  std::optional<std::string> value;
  bool locked = false;
  bool operator==(const Cell &) const = default;
};

// What a reader should see. The lock character is 'r' (user mode) or 'R' (administrator mode)
// under a higher lock; with no higher lock it is 'v' in user mode, and 'O' or 'V' in administrator
// mode for an entry locked or not locked at the administered level.
struct Expected {
  std::optional<std::string> value;
  char lock;
  bool lockedAbove;
  std::string originHas; // a part of the origin text
};

/// `levels`: the reference levels, highest first; `writable`: the writable
/// layer's cell (the user's, or the administered level's); `administered`: its
/// index, or -1 in user mode.
Expected Oracle(const std::vector<Cell> &levels, const Cell &writable, int administered,
                const std::vector<std::string> &folders, const std::string &userFolder) {
  // Counts the levels that outrank the writable layer: all of them in user mode, only those before
  // the administered one otherwise. With three levels and administered 1, only levels[0] counts;
  // levels[1] is passed in as writable and levels[2] is never read.
  std::size_t above = administered < 0 ? levels.size() : static_cast<std::size_t>(administered);
  // Locks are looked for before any value, from the highest level down, so the highest lock wins
  // over the writable layer and over locks beneath it.
  for (std::size_t i = 0; i < above; ++i)
    if (levels[i].locked)
      return {levels[i].value, administered < 0 ? 'r' : 'R', true,
              "Locked by administration level " + std::to_string(i + 1) + ": " + folders[i]};
  char lock = administered < 0 ? 'v' : (writable.locked ? 'O' : 'V');
  if (writable.value)
    return {writable.value, lock, false, administered < 0 ? "User settings: " + userFolder : "Administered level"};
  // With no lock above, the level nearest the writable layer wins, so this search runs upwards.
  // For {ref1, ref2, absent} in user mode, i takes 2 (absent), then 1, and the answer is "ref2"
  // from administration level 2. The test-then-decrement form keeps the unsigned index from
  // wrapping below zero.
  for (std::size_t i = above; i-- > 0;)
    if (levels[i].value)
      return {levels[i].value, lock, false, "Administration level " + std::to_string(i + 1) + ": " + folders[i]};
  return {std::nullopt, lock, false, "No value"};
}

// The text carries the layer and the lock, so a wrong read shows which layer it came from, and
// RandomSequence::Check can recognise a locked value by its suffix.
Cell CellOf(State state, const std::string &name) {
  if (state == State::Absent)
    return {};
  return {state == State::Locked ? name + ":locked" : name, state == State::Locked};
}

// An absent cell still writes the repository, with an empty layer. An entry with a lock but no
// value is written too, which differs from having no entry.
void WriteCell(const std::filesystem::path &folder, const std::string &repository, const std::string &setting,
               const Cell &cell) {
  KELSettingLayer layer;
  if (cell.value || cell.locked) {
    KELSettingEntry entry;
    if (cell.value)
      entry.value = KELSettingValue::MakeText(*cell.value);
    entry.locked = cell.locked;
    layer[setting] = entry;
  }
  WriteLayer(folder, repository, layer);
}

class KELSettingLayersTest : public SettingsTest {};

// Every stack of 1 to 3 levels, each level with the setting absent, set, or
// set and locked; the user layer with it absent or set; in user mode and in
// administrator mode at each level: reads, lock characters, origins, writes,
// locks, unlocks and resets follow the oracle.
TEST_F(KELSettingLayersTest, EveryStackOfUpToThreeLevelsFollowsTheResolutionRule) {
  int cases = 0;
  for (int count = 1; count <= 3; ++count) {
    // Each level has three states, so a stack is a number in base 3 and there are 3^count of them.
    int stacks = 1;
    for (int i = 0; i < count; ++i)
      stacks *= 3;
    for (int stack = 0; stack < stacks; ++stack) {
      std::vector<Cell> levels;
      // Takes one base-3 digit per level, the highest level first, relying on the order Absent,
      // Set, Locked. For count 3 and stack 5 the digits are 2, 1, 0: ref1 locked, ref2 set, ref3
      // absent.
      for (int i = 0, code = stack; i < count; ++i, code /= 3)
        levels.push_back(CellOf(static_cast<State>(code % 3), "ref" + std::to_string(i + 1)));
      for (bool userSet : {false, true}) {
        Cell user = userSet ? Cell{"user", false} : Cell{};
        // -1 is user mode; the other values are the index of the level being administered.
        for (int administered = -1; administered < count; ++administered) {
          // Each case gets its own repository name, so files written for earlier cases play no
          // part in it.
          std::string repository = "Stack" + std::to_string(++cases);
          SCOPED_TRACE(repository + ": levels " + std::to_string(count) + ", code " + std::to_string(stack) +
                       ", user " + std::to_string(userSet) + ", administered " + std::to_string(administered));
          for (int i = 0; i < count; ++i)
            WriteCell(Reference(i + 1), repository, "S", levels[static_cast<std::size_t>(i)]);
          // Written in administrator mode too, where the expectation leaves it out: the user's
          // entry must not show through there.
          WriteCell(User(), repository, "S", user);
          std::vector<std::string> folders = References(count);
          ASSERT_EQ(KELSettingStore::Configure(User().string(), folders,
                                               administered < 0 ? std::string()
                                                                : folders[static_cast<std::size_t>(administered)]),
                    S_OK);
          Cell writable = administered < 0 ? user : levels[static_cast<std::size_t>(administered)];
          Expected expected = Oracle(levels, writable, administered, folders, User().string());
          // An empty writable cell gives the oracle's answer for a reset, which removes the entry
          // of the writable layer together with its lock.
          Cell withoutWritable;
          Expected admin = Oracle(levels, withoutWritable, administered, folders, User().string());

          auto r = OpenSys(repository);
          // The same setting is also read through the older interface, which must give the same
          // value or the same absence.
          auto older = OpenOlder(repository);
          KELString olderText;
          EXPECT_EQ(ReadText(r.get(), "S"), expected.value);
          EXPECT_EQ(older->ReadSetting("S", &olderText) ? std::optional<std::string>(olderText.Str()) : std::nullopt,
                    expected.value);
          EXPECT_EQ(LockOf(r.get(), "S"), expected.lock);
          // Fetched once and used again for Lock and Unlock below, after a rollback, so it has to
          // act on the repository's present state.
          KELSettingInfo info;
          ASSERT_EQ(r->GetInfo("S", &info, 0), S_OK);
          KELString *origin = nullptr;
          ASSERT_EQ(info.GetOrigineValue(origin), S_OK);
          ASSERT_TRUE(origin);
          EXPECT_NE(origin->Str().find(expected.originHas), std::string::npos) << origin->Str();
          // The text returned through the pointer belongs to the caller.
          delete origin;

          // A write changes the value unless a higher level locks it.
          KELString typed("typed");
          HRESULT written = r->WriteAttr("S", &typed);
          EXPECT_EQ(SUCCEEDED(written), !expected.lockedAbove);
          EXPECT_EQ(ReadText(r.get(), "S"),
                    expected.lockedAbove ? expected.value : std::optional<std::string>("typed"));
          // Nothing has been committed since opening, so each rollback returns to the state loaded
          // from the files and the next group of checks starts from there.
          r->Rollback();
          EXPECT_EQ(ReadText(r.get(), "S"), expected.value);

          // Lock and Unlock: only in administrator mode, never under a higher lock.
          bool mayLock = administered >= 0 && !expected.lockedAbove;
          EXPECT_EQ(SUCCEEDED(info.Lock()), mayLock);
          // An entry already locked at the administered level goes through 'O', 'O' after Lock,
          // 'V' after Unlock, and back to 'O' after the rollback.
          EXPECT_EQ(LockOf(r.get(), "S"), mayLock ? 'O' : expected.lock);
          EXPECT_EQ(ReadText(r.get(), "S"), expected.value); // locking keeps the value shown
          EXPECT_EQ(SUCCEEDED(info.Unlock()), mayLock);
          EXPECT_EQ(LockOf(r.get(), "S"), mayLock ? 'V' : expected.lock);
          r->Rollback();
          EXPECT_EQ(LockOf(r.get(), "S"), expected.lock);

          // A reset shows the administrator value: the value without the writable layer's entry.
          const char *names[] = {"S"};
          r->ResetToAdminValues(const_cast<char **>(names), 1);
          EXPECT_EQ(ReadText(r.get(), "S"), admin.value);
          EXPECT_EQ(LockOf(r.get(), "S"), admin.lock);
          r->Rollback();
          EXPECT_EQ(ReadText(r.get(), "S"), expected.value);
        }
      }
    }
  }
  // For each count: stacks, times two user states, times count + 1 modes. That is 12 + 54 + 216 =
  // 282 cases, which proves that no loop was cut short.
  EXPECT_EQ(cases, 2 * (3 * 2 + 9 * 3 + 27 * 4));
}

TEST_F(KELSettingLayersTest, ALockSavedByTheAdministratorBindsTheUser) {
  WriteLayer(Reference(2), "Policy", {{"S", TextEntry("ref2")}});
  WriteLayer(User(), "Policy", {{"S", TextEntry("user")}});
  // The third argument selects the administered folder, so this session writes to level 2 and the
  // user's entry is out of play.
  ASSERT_EQ(KELSettingStore::Configure(User().string(), References(2), Reference(2).string()), S_OK);
  {
    auto admin = OpenSys("Policy");
    KELSettingInfo info;
    admin->GetInfo("S", &info, 0);
    EXPECT_EQ(info.Lock(), S_OK);
    KELString locked("ref2:locked");
    // A lock set at the administered level does not stop that same level from changing its value;
    // it binds only the layers below.
    admin->WriteAttr("S", &locked);
    ASSERT_EQ(admin->SaveRepository(nullptr), S_OK);
  }
  // Without the third argument the store is back in user mode, where the level just saved outranks
  // the user's folder.
  ASSERT_EQ(KELSettingStore::Configure(User().string(), References(2)), S_OK);
  auto user = OpenSys("Policy");
  EXPECT_EQ(ReadText(user.get(), "S"), "ref2:locked");
  EXPECT_EQ(LockOf(user.get(), "S"), 'r');
  KELSettingInfo info;
  user->GetInfo("S", &info, 0);
  EXPECT_EQ(info.Unlock(), E_ACCESSDENIED);
  EXPECT_EQ(info.Lock(), E_ACCESSDENIED);
  KELString attempt("user2");
  EXPECT_EQ(user->WriteAttr("S", &attempt), E_ACCESSDENIED);
  EXPECT_EQ(ReadText(user.get(), "S"), "ref2:locked");
  // The user's own entry is kept on disk, unused while the lock holds.
  EXPECT_NE(FileBytes(User() / "Policy.json")->find("\"user\""), std::string::npos);
}

// ---------------------------------------------------------------------------
// A random sequence of operations against a model of the writable layer.

struct Model {
  // Fixed after Setup. In administrator mode the administered level's cell here goes stale as
  // working changes, which is harmless because Oracle does not read that index.
  std::vector<std::vector<Cell>> levels; // [setting][level]
  // The writable layer's cells, one per setting: working is what reads see, committed is what a
  // rollback returns to, and persisted is what the file holds and a reopen returns to.
  std::vector<Cell> working, committed, persisted;
};

// Applies each random operation to the store and to the model, then compares every setting through
// the oracle. Setup must come before the first Step, since it writes the files and opens the
// repository.
class RandomSequence {
public:
  RandomSequence(SettingsTest &test, std::vector<std::string> folders, std::string user, int administered,
                 unsigned seed)
      : _folders(std::move(folders)), _user(std::move(user)), _administered(administered), _random(seed) {}

  static constexpr int Settings = 12;

  std::string Name(int s) const { return "S" + std::to_string(s); }

  void Setup() {
    _model.levels.assign(Settings, std::vector<Cell>(_folders.size()));
    _model.working.assign(Settings, Cell());
    std::vector<KELSettingLayer> layers(_folders.size());
    KELSettingLayer userLayer;
    for (int s = 0; s < Settings; ++s) {
      for (std::size_t level = 0; level < _folders.size(); ++level) {
        State state = static_cast<State>(_random() % 3);
        Cell cell = CellOf(state, "ref" + std::to_string(level + 1));
        _model.levels[s][level] = cell;
        if (cell.value)
          layers[level][Name(s)] = TextEntry(*cell.value, cell.locked);
      }
      if (_random() % 2)
        userLayer[Name(s)] = TextEntry("user");
    }
    for (std::size_t level = 0; level < _folders.size(); ++level)
      WriteLayer(_folders[level], "Random", layers[level]);
    WriteLayer(_user, "Random", userLayer);
    // The starting writable cells come from the user's folder or from the administered level,
    // matching the layer the store will write to.
    for (int s = 0; s < Settings; ++s) {
      if (_administered < 0)
        _model.working[s] = userLayer.contains(Name(s)) ? Cell{"user", false} : Cell{};
      else
        _model.working[s] = _model.levels[s][static_cast<std::size_t>(_administered)];
    }
    _model.committed = _model.persisted = _model.working;
    Reopen();
  }

  // Drops the held repository before configuring and opening again, so that changes not saved are
  // expected to be gone.
  void Reopen() {
    _repository.reset();
    ASSERT_EQ(KELSettingStore::Configure(_user, _folders,
                                         _administered < 0 ? std::string()
                                                           : _folders[static_cast<std::size_t>(_administered)]),
              S_OK);
    _repository = std::make_unique<Held<KELSysSettingRepository>>(KELSysSettingRepository::GetRepository("Random", 0));
  }

  Expected ExpectedOf(int s) const {
    return Oracle(_model.levels[s], _model.working[s], _administered, _folders, _user);
  }

  void Step(int index) {
    KELSysSettingRepository *r = _repository->get();
    int s = static_cast<int>(_random() % Settings);
    // Taken before the operation, because whether it is allowed and which value a lock captures
    // depend on the earlier state.
    Expected before = ExpectedOf(s);
    int choice = static_cast<int>(_random() % 100);
    if (choice < 40) {
      // The step number makes each written value unique, so a stale value cannot pass for the
      // current one.
      std::string value = "v" + std::to_string(index);
      KELString text(value);
      HRESULT status = r->WriteAttr(Name(s), &text);
      ASSERT_EQ(SUCCEEDED(status), !before.lockedAbove);
      if (!before.lockedAbove)
        _model.working[s].value = value;
    } else if (choice < 50) {
      r->Commit(0);
      // A commit moves only the rollback point; persisted stays, so a reopen still loses these
      // changes.
      _model.committed = _model.working;
    } else if (choice < 60) {
      r->Rollback();
      _model.working = _model.committed;
    } else if (choice < 65) {
      ASSERT_EQ(r->SaveRepository(nullptr), S_OK);
      // A save also commits, so a later rollback cannot go back behind it.
      _model.committed = _model.persisted = _model.working;
    } else if (choice < 72) {
      const char *names[] = {nullptr};
      std::string name = Name(s);
      names[0] = name.c_str();
      r->ResetToAdminValues(const_cast<char **>(names), 1);
      // The entry goes even under a higher lock, where the value shown does not change. Its own
      // lock goes with it.
      _model.working[s] = Cell();
    } else if (choice < 74) {
      // A null list with a count of zero resets all settings.
      r->ResetToAdminValues(nullptr, 0);
      for (Cell &cell : _model.working)
        cell = Cell();
    } else if (choice < 85) {
      KELSettingInfo info;
      r->GetInfo(Name(s), &info, 0);
      bool allowed = _administered >= 0 && !before.lockedAbove;
      ASSERT_EQ(SUCCEEDED(info.Lock()), allowed);
      if (allowed) {
        // Locking an entry without its own value copies in the value shown. If level 1 sets "ref1"
        // and administered level 2 has nothing, the cell becomes "ref1", locked, and a later
        // unlock keeps that copy.
        if (!_model.working[s].value)
          _model.working[s].value = before.value;
        _model.working[s].locked = true;
      }
    } else if (choice < 96) {
      KELSettingInfo info;
      r->GetInfo(Name(s), &info, 0);
      bool allowed = _administered >= 0 && !before.lockedAbove;
      ASSERT_EQ(SUCCEEDED(info.Unlock()), allowed);
      if (allowed)
        _model.working[s].locked = false;
    } else {
      Reopen();
      _model.working = _model.committed = _model.persisted;
    }
    // Checks all settings, not just s, so an operation that disturbs a neighbour is caught at that
    // step.
    Check();
  }

  void Check() {
    for (int s = 0; s < Settings; ++s) {
      Expected expected = ExpectedOf(s);
      ASSERT_EQ(ReadText(_repository->get(), Name(s).c_str()), expected.value) << Name(s);
      ASSERT_EQ(LockOf(_repository->get(), Name(s).c_str()), expected.lock) << Name(s);
      if (expected.lockedAbove) { // a value locked by a higher level never changes
        // Written values look like "v17", so one that slipped past a higher lock would lack the
        // suffix.
        ASSERT_TRUE(expected.value == std::nullopt || expected.value->ends_with(":locked"));
      }
    }
  }

  void Finish() { _repository.reset(); }

private:
  std::vector<std::string> _folders;
  std::string _user;
  int _administered;
  std::mt19937 _random;
  Model _model;
  std::unique_ptr<Held<KELSysSettingRepository>> _repository;
};

TEST_F(KELSettingLayersTest, ARandomSequenceOfOperationsNeverChangesAValueLockedAbove) {
  // User mode over three levels, and administrator mode at the middle level.
  for (int administered : {-1, 1}) {
    SCOPED_TRACE("administered " + std::to_string(administered));
    // A fixed seed per mode, 1233 and 1235, makes a failing sequence repeatable; the unsigned sum
    // wraps as intended for -1.
    RandomSequence sequence(*this, References(3), User().string(), administered,
                            1234u + static_cast<unsigned>(administered));
    sequence.Setup();
    // A failed ASSERT inside Step or Check only returns from that function, so the loop itself
    // must stop before later steps run on a model that no longer matches.
    for (int i = 0; i < 6000 && !HasFatalFailure(); ++i) {
      SCOPED_TRACE("operation " + std::to_string(i));
      sequence.Step(i);
    }
    sequence.Finish();
  }
}

} // namespace
