/*
 * Runs the dictionary flow of the level screen, from a tapped word through buying or watching a
 * video to the panel that shows and speaks its meanings. DictionaryBuy::Open picks the first
 * panel; each later step is chosen when a panel closes, in callback(), or by its button. Static
 * fields carry the word and its hidden positions from panel to panel, so they are set before a
 * panel is created and read in its start(). On the video route the word travels through ShareClass
 * and comes back in videoReward(). ReadText then builds one wordtype block for each part of
 * speech, and each block builds and measures its own lines.
 */
#include "dictionary/dictionary_panels.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "ads/ad.h"
#include "analytics/stastics_reporter.h"
#include "ads/new_celue.h"
#include "dictionary/dictionary_value.h"
#include "dictionary/level_dictionary.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/core/test_point.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/templates.h"
#include "rewards/scjinbi.h"
#include "shell/play_sound.h"
#include "shell/read_aloud.h"
#include "state/play_record.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {

// The static fields outlive the panels, so an engine reset has to clear them here.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { DictionaryBuy::reset(); });

constexpr const char* kStar = "\xE2\x98\x85";  // ★
// The list may not be dragged while the panel grows in.
constexpr double kScrollHoldSeconds = 0.3;
// Room above a block's lines for its part-of-speech label.
constexpr float kBlockHeader = 70;
// Left padding of a block with a single meaning, which carries no number; numbered blocks use
// leftnum instead.
constexpr float kSingleInset = 70;

// Empty pieces are dropped, which matters because Save writes a comma before every word, the first
// included. ",cat,dog" gives an empty piece at 0, then "cat" from 1 to 4 and "dog" from 5 to 8;
// start becomes 9, past the size, and the loop ends.
std::vector<std::string> splitBought(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find(',', start);
    if (end == std::string::npos) end = s.size();
    if (end > start) out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- DictionaryBuy

void DictionaryBuy::Save(const std::string& str) {
  // The stored string is split only once; after that isBought answers from hasbuy. Calling with
  // the empty default therefore means "load if needed" and writes nothing.
  if (!loaded) {
    buystr = statePrefs().getString(kKey);
    hasbuy = splitBought(buystr);
    loaded = true;
  }
  if (str.empty()) return;
  // No check for duplicates is made here: FreeBuy asks isBought first, and the buy panel is opened
  // only for words not yet bought.
  hasbuy.push_back(str);
  // Append to what is stored now, so a word bought elsewhere since is kept.
  buystr = statePrefs().getString(kKey) + "," + str;
  statePrefs().setString(kKey, buystr);
}

// The match is exact, so upper and lower case count as different words.
bool DictionaryBuy::isBought(std::string_view str) {
  Save();
  return std::find(hasbuy.begin(), hasbuy.end(), str) != hasbuy.end();
}

// Positions are byte indexes into the word, so each letter is taken to be one byte, and a position
// outside the word has no effect. "CAT" with position 1 hidden gives "C★T"; the star itself takes
// three bytes, so indexes into the result no longer match the word's.
std::string DictionaryBuy::maskedTitle(const std::string& str, const std::vector<int>& alist) {
  std::string out;
  for (std::size_t i = 0; i < str.size(); ++i) {
    const bool hidden = std::find(alist.begin(), alist.end(), static_cast<int>(i)) != alist.end();
    if (hidden) out += kStar;
    else out += str[i];
  }
  return out;
}

void DictionaryBuy::Open(const std::string& str, const std::vector<int>& alist) {
  Save();
  // A meaning that costs nothing (a complete word, by the shipped prices) is not sold: asking
  // "0" for it and then offering a video for it made no sense.
  const bool free = NewCelue::single.GetDefinition(static_cast<int>(alist.size())) <= 0;
  // A free word goes straight to its meanings without being recorded as bought, so its price is
  // asked again at the next tap, when the number of hidden letters may differ.
  if (!isBought(str) && !free) {
    word = str;
    finishnum = alist;
    CreatPrefabsForName("DictionaryBuy", 0, true);
  } else {
    DictionaryPanl::Open(str, alist);
  }
}

// Works on the static word, which the caller must have set. A word without an entry is not
// recorded, and one already bought is not appended a second time.
void DictionaryBuy::FreeBuy() {
  if (!DictionaryValue::getV(word)) return;
  if (!isBought(word)) Save(word);
}

void DictionaryBuy::videoReward() {
  // The word is taken from what watchbtn() stored before the video, not from whatever was looked
  // up last. It goes into the statics first because FreeBuy, the thank-you panel and OpenDicPanel
  // all read it there.
  word = ShareClass::needJieShiWord;
  finishnum = ShareClass::needJieShiWordAlist;
  FreeBuy();
  // A word the dictionary does not know has nothing to show: no panel promising its meanings.
  if (!DictionaryValue::getV(word)) {
    spdlog::warn("[DictionaryBuy.videoReward]: \"{}\" has no meaning to open", word);
    return;
  }
  AfterVideoWatchGetJieShi::Open();
}

void DictionaryBuy::OpenDicPanel() { DictionaryPanl::Open(word, finishnum); }

void DictionaryBuy::awake() {
  if (buyBtn) buyBtn->onClick.subscribe([this] { buy(); });
  if (closeBtn) closeBtn->onClick.subscribe([this] { guan(0); });
}

void DictionaryBuy::start() {
  const std::string title = maskedTitle(word, finishnum);
  if (buyTipsText)
    buyTipsText->setText("Do you want to see the definition of \"" + title + "\"?");
  // The price is fixed when the panel starts; buy() both compares the wallet with this value and
  // takes this same value off.
  cost = NewCelue::single.GetDefinition(static_cast<int>(finishnum.size()));
  // Only a word with no hidden letters leaves this false, which is what lets guan() turn a plain
  // close into the video offer.
  type = !finishnum.empty();
  if (coin) coin->setText(std::to_string(cost));
  if (luck) luck->view().setActive(false);
  // A word the dictionary does not know cannot be sold: only the close button stays.
  if (buyBtn && !DictionaryValue::getV(word)) buyBtn->view().setActive(false);
}

void DictionaryBuy::buy() {
  scjinbi* wallet = scjinbi::single.get();
  // With no wallet or too few coins the tap does nothing and the panel stays open.
  if (!wallet || wallet->coin < cost) return;
  if (!DictionaryValue::getV(word)) {
    guan(0);
    return;
  }
  PlaySound::Psound.playsound(0);
  // The price and the bought meaning are one transaction.
  Preferences::Batch purchase(statePrefs());
  // The batch lasts until the function returns, so both the saved word and the coin deduction
  // below have to stay inside this scope.
  Save(word);
  testPoint("purchase-saves");
  // Code 1 makes callback() open the meanings. It also keeps guan() from playing the click sound,
  // already played above.
  guan(1);
  wallet->addcoin(-cost);
}

// A second call while the panel is closing is ignored, so it cannot change what follows. backtype
// must be set before backAction, since callback() decides by it: 1 stays 1 after a purchase, while
// 0 becomes 3 when the word is complete and a video is available.
void DictionaryBuy::guan(int n) {
  if (closing()) return;
  if (n == 0) PlaySound::Psound.playsound(0);
  backtype = n;
  if (n == 0 && !type && AD::ad.Hascash(false)) backtype = 3;
  backAction(view(), 0);
}

// Ends like the close button, so the video offer may follow here too.
void DictionaryBuy::tyback() {
  tanchuang::tyback();
  guan(0);
}

void DictionaryBuy::callback() {
  // The mask goes first: hiding it after the next panel had opened would take that panel away.
  ShareEvent::MaskPanelset(false);
  if (backtype == 1) DictionaryPanl::Open(word, finishnum);
  if (backtype == 3) VideoWatchGetJieShi::Open(word, finishnum);
}

// Only memory is cleared; the stored string stays, and with loaded false the next Save reads it
// again.
void DictionaryBuy::reset() {
  word.clear();
  finishnum.clear();
  hasbuy.clear();
  buystr.clear();
  loaded = false;
  DictionaryPanl::str.clear();
  DictionaryPanl::alist.clear();
  DictionaryPanl::finish = false;
  DictionaryPanl::IsLevelFinish = false;
}

// ---------------------------------------------------------------- DictionaryPanl

View* DictionaryPanl::Open(const std::string& s, const std::vector<int>& l) {
  str = s;
  alist = l;
  View* panel = CreatPrefabsForName("DictionaryPanl", 0, true);
  // The reading counts only when the panel could really be built.
  if (panel) PlayRecord::meaningRead.fire();
  return panel;
}

// The pointers refer into `parts`, so the result must not outlive it. The sort is not stable:
// counts 1a, 1b, 3 become 3, 1b, 1a, because the first swap carries 1a to the end. Replacing it
// with a stable sort would change the order shown and spoken.
std::vector<const meanP*> DictionaryPanl::ordered(const std::vector<meanP>& parts) {
  std::vector<const meanP*> out;
  for (const meanP& p : parts) out.push_back(&p);
  // The exchange sort the panel has always used: equal counts keep a predictable order.
  for (std::size_t p = 0; p + 1 < out.size(); ++p)
    for (std::size_t q = p + 1; q < out.size(); ++q)
      if (out[p]->mean.size() < out[q]->mean.size()) std::swap(out[p], out[q]);
  return out;
}

// Blocks are added to what `content` already holds; nothing is removed first. If a block cannot be
// built, the ones before it stay and the rest are given up.
void DictionaryPanl::ReadText(const std::string& s, View& content,
                              const std::string& blockTemplate) {
  const std::vector<meanP>* parts = DictionaryValue::getV(s);
  if (!parts) return;
  TemplateLibrary* templates = platform().templates;
  if (!templates) return;
  for (const meanP* p : ordered(*parts)) {
    std::string error;
    View* block = templates->instantiate(blockTemplate, content, &error);
    if (!block) {
      spdlog::error("[DictionaryPanl.ReadText]: cannot build \"{}\": {}", blockTemplate, error);
      return;
    }
    block->rect().setLocalScale({1, 1, 1});
    if (auto* w = block->getComponent<wordtype>()) w->set(*p);
  }
  // Runs after every block has set its own height, so that the list is laid out with the final
  // sizes.
  forceLayoutTree(content);
}

void DictionaryPanl::awake() {
  if (closeBtn) closeBtn->onClick.subscribe([this] { guan(); });
  if (speakButton) speakButton->onClick.subscribe([this] { speak(); });
}

// Reads only the first string of each meaning, leaving out the example sentences. "CAT" with the
// meaning "a small pet" gives "cat. a small pet. "; with letters hidden the word is left out, so
// that speech does not reveal it.
std::string DictionaryPanl::spokenText(const std::string& s, bool wordShown) {
  std::string out;
  if (wordShown) {
    // In lower case: a word in capitals is spelt out like an abbreviation.
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out += ". ";
  }
  const std::vector<meanP>* parts = DictionaryValue::getV(s);
  if (!parts) return out;
  for (const meanP* p : ordered(*parts)) {
    for (const meanA& m : p->mean) {
      if (m.meanAndex.empty() || m.meanAndex.front().empty()) continue;
      out += m.meanAndex.front();
      out += ". ";
    }
  }
  return out;
}

void DictionaryPanl::speak() {
  PlaySound::Psound.playsound(0);
  ReadAloud::speak(spokenText(str, alist.empty()));
}

void DictionaryPanl::start() {
  // Must be set before ReadText, because wordtype::set reads it to decide whether examples are
  // shown.
  finish = alist.empty();
  if (word) word->setText(DictionaryBuy::maskedTitle(str, alist));
  if (speakButton) speakButton->view().setActive(ReadAloud::available());
  if (content) ReadText(str, *content, wordtran);
  if (scr) {
    scr->vertical = false;
    scr->setVerticalNormalizedPosition(1);
    invoke("scrollOn", kScrollHoldSeconds, [this] {
      if (scr) scr->vertical = true;
    });
  }
}

void DictionaryPanl::guan() {
  if (closing()) return;
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void DictionaryPanl::tyback() {
  tanchuang::tyback();
  guan();
}

void DictionaryPanl::callback() {
  // Otherwise the voice could go on reading after the panel has gone.
  ReadAloud::stop();
  ShareEvent::MaskPanelset(false);
}

// ---------------------------------------------------------------- video offer

View* VideoWatchGetJieShi::Open(const std::string& s, const std::vector<int>& l) {
  // Checked again although guan() has asked already, since the offer opens only after the buy
  // panel has closed. Without a video the statics keep their old values.
  if (!AD::ad.Hascash(false)) return nullptr;
  str = s;
  Alist = l;
  return CreatPrefabsForName("VideoWatchGetJieShi", 0, true);
}

void VideoWatchGetJieShi::awake() {
  if (watchBtn) watchBtn->onClick.subscribe([this] { watchbtn(); });
  if (closeBtn) closeBtn->onClick.subscribe([this] { guan(); });
}

void VideoWatchGetJieShi::start() {
  if (content)
    content->setText("Look up the meanings of \"" + str + "\" for free by watching videos!");
}

void VideoWatchGetJieShi::watchbtn() {
  PlaySound::Psound.playsound(0);
  ShareEvent::MaskPanelset(false);
  // The reward kind is reset before this one is marked, and the word is handed over before the
  // video starts, so that everything is in place when videoReward() runs.
  ShareClass::resetRewardVideoType();
  ShareClass::jiliRewardIsJieshi = true;
  ShareClass::needJieShiWord = str;
  ShareClass::needJieShiWordAlist = Alist;
  ShareClass::jiliADStartType = 0;
  StasticsReporter::reportVideo(0);
  AD::ad.jili();
}

void VideoWatchGetJieShi::guan() {
  if (closing()) return;
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void VideoWatchGetJieShi::tyback() {
  tanchuang::tyback();
  guan();
}

void VideoWatchGetJieShi::callback() { ShareEvent::MaskPanelset(false); }

// ---------------------------------------------------------------- after the video

View* AfterVideoWatchGetJieShi::Open() { return CreatPrefabsForName(kTemplateName, 0, true); }

std::string AfterVideoWatchGetJieShi::message(const std::string& word) {
  return "Thanks for watching! The meanings of \"" + word + "\" are yours to read.";
}

void AfterVideoWatchGetJieShi::awake() {
  if (watchBtn) watchBtn->onClick.subscribe([this] { watchbtn(); });
  if (closeBtn) closeBtn->onClick.subscribe([this] { guan(); });
}

void AfterVideoWatchGetJieShi::start() {
  if (content) content->setText(message(DictionaryBuy::word));
}

void AfterVideoWatchGetJieShi::watchbtn() {
  if (closing()) return;
  PlaySound::Psound.playsound(0);
  // Hiding the mask takes this panel away; the meanings then open on a fresh mask.
  ShareEvent::MaskPanelset(false);
  DictionaryBuy::OpenDicPanel();
}

void AfterVideoWatchGetJieShi::guan() {
  if (closing()) return;
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void AfterVideoWatchGetJieShi::tyback() {
  tanchuang::tyback();
  guan();
}

void AfterVideoWatchGetJieShi::callback() { ShareEvent::MaskPanelset(false); }

// ---------------------------------------------------------------- blocks

std::string Textchuli(std::string s) {
  // Both s[0] here and s.back() below need at least one character; the loop keeps that true, as
  // each step writes one.
  if (s.empty()) return s;
  s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // For "well - known" the match at index 4 writes "-" and moves i to 6, so the loop goes on at
    // "k" and the result is "Well-known." A dash at the very end of the text, with no space after
    // it, is left as it is.
    if (s[i] == ' ' && i + 2 < s.size() && (s[i + 1] == '-' || s[i + 1] == '/') && s[i + 2] == ' ') {
      out += s[i + 1];
      i += 2;
    } else {
      out += s[i];
    }
  }
  s = std::move(out);
  const unsigned char last = static_cast<unsigned char>(s.back());
  if ((last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z')) s += '.';
  return s;
}

void wordtype::set(const meanP& p) {
  if (type) type->setText(p.type);
  if (!Meaning) return;
  TemplateLibrary* templates = platform().templates;
  if (!templates) return;
  // A lone meaning gets no number, so numbering starts at two meanings.
  const bool numbered = p.mean.size() >= 2;
  auto* group = Meaning->getComponent<VerticalLayoutGroup>();
  if (group) group->padding.left = numbered ? leftnum : kSingleInset;
  const bool examples = DictionaryPanl::finish || DictionaryPanl::IsLevelFinish;
  std::vector<Wtext*> lines;
  bool broken = false;
  // Builds one line under Meaning and keeps it in `lines` for the height pass below; a template
  // without a Wtext is left at its own height.
  auto addLine = [&](const std::string& number, const std::string& text, bool example) {
    if (broken) return;
    std::string error;
    View* v = templates->instantiate(Wttran, *Meaning, &error);
    if (!v) {
      broken = true;  // the same template fails the same way for every line: say it once
      spdlog::error("[wordtype.set]: cannot build \"{}\": {}", Wttran, error);
      return;
    }
    v->rect().setLocalScale({1, 1, 1});
    auto* line = v->getComponent<Wtext>();
    if (!line) return;
    if (line->num) line->num->setText(number);
    if (line->selftext) {
      line->selftext->setText(Textchuli(text));
      if (example) line->selftext->setColor(c);
    }
    lines.push_back(line);
  };
  int n = 0;
  for (const meanA& m : p.mean) {
    if (m.meanAndex.empty()) continue;
    // Counts only meanings that have text, so the numbers shown have no gaps.
    ++n;
    addLine(numbered ? std::to_string(n) + ". " : "", m.meanAndex[0], false);
    if (examples)
      for (std::size_t i = 1; i < m.meanAndex.size(); ++i) addLine("", m.meanAndex[i], true);
  }
  // Each line is as tall as its wrapped text; the block as tall as its lines and its label.
  if (group) group->forceLayout();
  // The order matters: the first layout settles the widths the text wraps in, this loop turns the
  // wrapped text into heights, and the second layout adds those up. Measuring before the first
  // pass could use a wrong width.
  for (Wtext* line : lines) {
    if (!line->selftext) continue;
    RectTransform& r = line->view().rect();
    r.setSizeDelta({r.sizeDelta().x, line->selftext->preferredSize().y + 8});
  }
  if (group) {
    group->forceLayout();
    RectTransform& m = Meaning->rect();
    const float h = group->preferredSize().y;
    m.setSizeDelta({m.sizeDelta().x, h});
    RectTransform& self = view().rect();
    self.setSizeDelta({self.sizeDelta().x, h + kBlockHeader});
  }
}

// The strings are the type and field names the panel templates use, so renaming one here means
// changing the templates with it.
void registerDictionaryComponents(ComponentRegistry& registry) {
  registerLevelDictionaryComponents(registry);
  registry.add<DictionaryBuy>("DictionaryBuy")
      .field("coin", &DictionaryBuy::coin)
      .field("luck", &DictionaryBuy::luck)
      .field("buyTipsText", &DictionaryBuy::buyTipsText)
      .field("buyBtn", &DictionaryBuy::buyBtn)
      .field("closeBtn", &DictionaryBuy::closeBtn);
  registry.add<DictionaryPanl>("DictionaryPanl")
      .field("word", &DictionaryPanl::word)
      .field("content", &DictionaryPanl::content)
      .field("wordtran", &DictionaryPanl::wordtran)
      .field("scr", &DictionaryPanl::scr)
      .field("closeBtn", &DictionaryPanl::closeBtn)
      .field("speakButton", &DictionaryPanl::speakButton);
  registry.add<VideoWatchGetJieShi>("VideoWatchGetJieShi")
      .field("content", &VideoWatchGetJieShi::content)
      .field("watchBtn", &VideoWatchGetJieShi::watchBtn)
      .field("closeBtn", &VideoWatchGetJieShi::closeBtn);
  registry.add<AfterVideoWatchGetJieShi>("AfterVideoWatchGetJieShi")
      .field("content", &AfterVideoWatchGetJieShi::content)
      .field("watchBtn", &AfterVideoWatchGetJieShi::watchBtn)
      .field("closeBtn", &AfterVideoWatchGetJieShi::closeBtn);
  registry.add<wordtype>("wordtype")
      .field("type", &wordtype::type)
      .field("Meaning", &wordtype::Meaning)
      .field("c", &wordtype::c)
      .field("Wttran", &wordtype::Wttran)
      .field("leftnum", &wordtype::leftnum);
  registry.add<Wtext>("Wtext").field("num", &Wtext::num).field("selftext", &Wtext::selftext);
}

}  // namespace lantern
