/*
 * Sells one meaning of an open board word per level, marks the word's row and shows the meaning on
 * a card. press() takes the word already bought or picks one with choose(), charges for it and
 * records it; refresh() then rebuilds button, label and mark from that record, and the card opens
 * with what meaningOf() built. The saved record is what makes later presses free, also after a
 * restart. init() needs the level's words and found list in place, because refresh() reads both.
 */
#include "aids/meaning_hint.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "ads/new_celue.h"
#include "dictionary/dictionary_panels.h"
#include "dictionary/dictionary_value.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/templates.h"
#include "play/game_scene.h"
#include "play/key_parent.h"
#include "play/word_parent.h"
#include "rewards/scjinbi.h"
#include "shell/language_service.h"
#include "shell/play_sound.h"
#include "state/letters.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

Weak<MeaningHint> MeaningHint::single;

namespace {

// Both statics outlive a single engine run, so they are emptied on reset and the next run starts
// without an old button or card text.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  MeaningHint::single.reset();
  meaningHintCard::next = {};
});

// Bytes from 0x80 up belong to multi-byte UTF-8 letters, so a match that touches an accented
// letter is not taken for a whole word.
bool isWordChar(unsigned char c) { return std::isalnum(c) || c >= 0x80 || c == '\''; }

// Works byte by byte and keeps the length, so an offset found in the result also fits the original
// text; masked() depends on that.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One underscore per letter with spaces between: three letters give "_ _ _".
std::string blanks(const std::string& word) {
  std::string out;
  const std::size_t n = letterCount(word);
  for (std::size_t i = 0; i < n; ++i) out += i ? " _" : "_";
  return out;
}

}  // namespace

std::optional<std::string> MeaningHint::choose(const std::vector<std::string>& words,
                                               const std::vector<std::string>& found) {
  std::optional<std::string> best;
  std::size_t bestLength = 0;
  for (const std::string& w : words) {
    if (std::find(found.begin(), found.end(), w) != found.end()) continue;
    const std::size_t n = letterCount(w);
    // Equal lengths lose, so with open words of 4, 6 and 6 letters the first 6 stays. Testing
    // length before the definition also spares a dictionary lookup for words that cannot win.
    if (best && n <= bestLength) continue;
    if (!meaningOf(w)) continue;
    best = w;
    bestLength = n;
  }
  return best;
}

std::string MeaningHint::masked(std::string_view text, std::string_view word) {
  // An empty search string matches at every position without moving forward, so the loop below
  // would never end.
  if (word.empty()) return std::string(text);
  const std::string low = lower(text);
  const std::string w = lower(word);
  std::string out(text);
  std::size_t at = 0;
  while ((at = low.find(w, at)) != std::string::npos) {
    const bool startsWord = at == 0 || !isWordChar(static_cast<unsigned char>(low[at - 1]));
    const std::size_t end = at + w.size();
    // "word", "words", "worded": the word and the endings that keep it recognisable.
    std::size_t stop = end;
    // Up to three further letters may follow the word. For "cat", "cats" becomes "___s";
    // "category" stays, because after "ego" an "r" still follows; "concatenate" stays, because the
    // match does not start a word.
    while (stop < low.size() && std::isalpha(static_cast<unsigned char>(low[stop])) &&
           stop - end < 3) {
      ++stop;
    }
    const bool endsWord = stop >= low.size() || !isWordChar(static_cast<unsigned char>(low[stop]));
    if (startsWord && endsWord) {
      // Only the word's own bytes are replaced, one for one, so the ending stays readable and
      // later offsets remain valid in out.
      for (std::size_t i = at; i < end; ++i) out[i] = '_';
    }
    at = end;
  }
  return out;
}

// Takes the first non-empty meaning in the order the dictionary panel gives the parts. A word
// whose entry holds no usable text counts as having no definition, so choose() passes over it.
std::optional<MeaningHint::Shown> MeaningHint::meaningOf(const std::string& word) {
  const std::vector<meanP>* parts = DictionaryValue::getV(word);
  if (!parts) return std::nullopt;
  for (const meanP* part : DictionaryPanl::ordered(*parts)) {
    for (const meanA& m : part->mean) {
      if (m.meanAndex.empty() || m.meanAndex.front().empty()) continue;
      return Shown{word, part->type, masked(m.meanAndex.front(), word)};
    }
  }
  return std::nullopt;
}

std::optional<std::string> MeaningHint::boughtWord() {
  Preferences& prefs = statePrefs();
  if (!prefs.hasKey(kKey)) return std::nullopt;
  const std::string record = prefs.getString(kKey);
  const std::size_t semi = record.find(';');
  if (semi == std::string::npos) return std::nullopt;
  // With the record "12;apple" the word is returned on level 12 only; on level 13 the prefix
  // differs and the hint has its price again.
  if (record.substr(0, semi) != std::to_string(ShareClass::level)) return std::nullopt;
  std::string word = record.substr(semi + 1);
  GameScene* scene = GameScene::single.get();
  // Only a word of this level: the content may have changed since it was bought.
  if (!scene || std::find(scene->wordStr.begin(), scene->wordStr.end(), word) ==
                    scene->wordStr.end()) {
    return std::nullopt;
  }
  return word;
}

int MeaningHint::price() const {
  if (boughtWord()) return 0;
  return NewCelue::single.GetMeaningHintPrice();
}

void MeaningHint::init() {
  if (MeaningHint* hint = single.get()) hint->refresh();
}

void MeaningHint::refresh() {
  // The old mark goes before anything can return, so a level where the hint is not offered does
  // not keep the previous level's mark.
  clearMark();
  GameScene* scene = GameScene::single.get();
  const std::optional<std::string> bought = boughtWord();
  const bool offered = scene && ShareClass::level >= NewCelue::single.GetMeaningHintLevel() &&
                       (bought || choose(scene->wordStr, scene->vstrF));
  view().setActive(offered);
  if (!offered) return;
  if (priceText) {
    const int p = price();
    priceText->setText(p == 0 ? LanguageService::Instance().GetStringByKey("Free", "Free")
                              : std::to_string(p));
  }
  if (button) button->setInteractable(true);
  // The bought word is marked even if it has been found since; update() then hides the mark.
  if (bought) markRow(*bought);
}

void MeaningHint::press() {
  GameScene* scene = GameScene::single.get();
  // A press during a swipe or under an open panel is ignored before anything is looked up or
  // charged.
  if (!scene || scene->sucflag || !KeyParent::keys.empty() || tanchuang::ishaveNowPopup()) return;
  PlaySound::Psound.playsound(0);
  std::optional<std::string> word = boughtWord();
  if (!word) {
    word = choose(scene->wordStr, scene->vstrF);
    if (!word) {
      view().setActive(false);
      return;
    }
    const int cost = price();
    scjinbi* wallet = scjinbi::single.get();
    if (!wallet) {
      spdlog::error("[MeaningHint.press]: no coin counter on the screen; nothing charged");
      return;
    }
    // With too few coins the press ends here: nothing is charged, recorded or opened.
    if (wallet->coin < cost) return;
    PlaySound::Psound.playsound(10);
    {
      // The coins and what they bought go to the store together.
      Preferences::Batch batch(statePrefs());
      if (cost > 0) wallet->addcoin(-cost);
      statePrefs().setString(kKey, std::to_string(ShareClass::level) + ";" + *word);
    }
  }
  const std::optional<Shown> shown = meaningOf(*word);
  // Runs after the record is saved, so boughtWord() now finds it: the label turns to "Free" and
  // the row gets its mark.
  refresh();
  if (shown) meaningHintCard::Open(*shown);
}

void MeaningHint::markRow(const std::string& word) {
  clearMark();
  GameScene* scene = GameScene::single.get();
  if (!scene) return;
  const auto it = std::find(scene->wordStr.begin(), scene->wordStr.end(), word);
  if (it == scene->wordStr.end()) return;
  // The word list and the rows of cells are matched by index, so the word's position is also its
  // row.
  const std::size_t row = static_cast<std::size_t>(it - scene->wordStr.begin());
  if (row >= scene->valuearr.size() || scene->valuearr[row].empty() ||
      !scene->valuearr[row].front()) {
    return;
  }
  // Set before the mark is built, so markedRow() still names the row when the template fails.
  markedRow_ = static_cast<int>(row);
  View& cell = scene->valuearr[row].front()->view();
  View* parent = cell.parent();
  TemplateLibrary* templates = platform().templates;
  if (!parent || !templates) return;
  std::string error;
  View* mark = templates->instantiate(markItem, *parent, &error);
  if (!mark) {
    spdlog::error("[MeaningHint]: cannot build \"{}\": {}", markItem, error);
    return;
  }
  // A badge on the corner of the row's first cell, over the cells.
  const float size = scene->Vsize > 0 ? scene->Vsize : cell.rect().sizeDelta().x;
  const Vec3 at = cell.rect().localPosition();
  // For a cell size of 100 the badge is 55 wide and sits 42 left of and 42 above the cell's
  // position.
  mark->rect().setSizeDelta({size * 0.55f, size * 0.55f});
  mark->rect().setLocalPosition({at.x - size * 0.42f, at.y + size * 0.42f, at.z});
  mark->setAsLastSibling();
  mark_.reset(mark);
}

void MeaningHint::clearMark() {
  markedRow_ = -1;
  // The mark is a child of the board and may already have gone with it; the weak handle makes that
  // case a no-op.
  if (View* m = mark_.get()) m->destroy();
  mark_.reset();
}

void MeaningHint::update() {
  // The marked word found: its row no longer needs the mark.
  if (markedRow_ < 0) return;
  GameScene* scene = GameScene::single.get();
  if (!scene || markedRow_ >= static_cast<int>(scene->wordStr.size())) return;
  const std::string& w = scene->wordStr[static_cast<std::size_t>(markedRow_)];
  if (std::find(scene->vstrF.begin(), scene->vstrF.end(), w) != scene->vstrF.end()) {
    // Hidden rather than destroyed: markedRow_ keeps its value until the next clearMark().
    if (View* m = mark_.get()) m->setActive(false);
  }
}

void MeaningHint::awake() {
  single.reset(this);
  if (!button) button = view().getComponent<Button>();
  // The click handler holds a weak handle, since the button may outlive this component.
  Weak<MeaningHint> self(this);
  if (button) {
    button->onClick.subscribe([self] {
      if (auto* h = self.get()) h->press();
    });
  }
  // Stays hidden until init() has decided whether the level offers the hint.
  view().setActive(false);
}

void MeaningHint::onDestroy() {
  clearMark();
  // Cleared only while it still points here, so a newer instance that has registered itself is
  // kept.
  if (single.get() == this) single.reset();
}

// ---- the card ----

View* meaningHintCard::Open(const MeaningHint::Shown& shown) {
  // Stored before the panel is created, because start() fills the card's texts from it.
  next = shown;
  return CreatPrefabsForName(kTemplateName, 0, true);
}

void meaningHintCard::awake() {
  if (!okButton) return;
  Weak<meaningHintCard> self(this);
  okButton->onClick.subscribe([self] {
    if (auto* c = self.get()) c->close();
  });
}

void meaningHintCard::start() {
  if (pattern) pattern->setText(blanks(next.word));
  if (partText) partText->setText(next.part);
  if (meaningText) meaningText->setText(next.meaning);
}

void meaningHintCard::close() {
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void meaningHintCard::tyback() {
  tanchuang::tyback();
  close();
}

void meaningHintCard::callback() {
  view().setActive(false);
  // The mask stays up while another panel is still open.
  if (!ishaveNowPopup()) ShareEvent::MaskPanelset(false);
}

void MeaningHint::registerType(ComponentRegistry& registry) {
  // These strings are the names templates bind by, so they must change together with the
  // templates.
  registry.add<MeaningHint>("MeaningHint")
      .field("button", &MeaningHint::button)
      .field("priceText", &MeaningHint::priceText)
      .field("markItem", &MeaningHint::markItem);
  registry.add<meaningHintCard>("meaningHintCard")
      .field("pattern", &meaningHintCard::pattern)
      .field("partText", &meaningHintCard::partText)
      .field("meaningText", &meaningHintCard::meaningText)
      .field("okButton", &meaningHintCard::okButton);
}

}  // namespace lantern
