#include "bible/bible_panels.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "bible/letters.h"
#include "bible/recycled_list.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "shell/play_sound.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

// Set in Bible::start. Weak, so a list destroyed elsewhere does not leave a dangling pointer.
Weak<View> Bible::Instance;

namespace {

// These statics outlive an engine, so they are put back on reset; otherwise the next run would
// begin with the last one's page and letters. The constant exists just to register the hook during
// static initialization.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  Bible::Instance.reset();
  Genesis::currentLine = 0;
  Section::bgIndex = 0;
  Page::revealed.clear();
});

void tintMask(float alpha) {
  if (View* mask = ShareClass::MaskPanel()) {
    if (auto* image = mask->getComponent<Image>()) image->setColor(Color{0, 0, 0, alpha});
  }
}

// The letters revealed in page `line`: "BibleFinish" belongs to the page "BibleLine" names, and
// to no other (before the first level of a page is completed it still names the last one).
// A page every level of which is finished shows all of its letters: its saved letters were
// emptied when it was completed. A replayed page shows none but its own (it is read afresh).
std::u32string revealedIn(int line) {
  Preferences& prefs = statePrefs();
  const int finished = prefs.getInt(ShareClass::FINISHNUM());
  const bool replay = ShareClass::level >= 0 && ShareClass::level < finished;
  if (!replay && ReadBible::pageFinished(line)) {
    const std::vector<std::string>& page = ReadBible::GetContent(line);
    if (page.size() >= ReadBible::kFields)
      return ReadBible::missingLetters(decodeUtf8(page[3]), decodeUtf8(page[4]));
  }
  if (prefs.getInt(ShareClass::BibleLine.str()) != line) return {};
  return upperLetters(prefs.getString(ShareClass::BibleFinish.str()));
}

}  // namespace

SectionProgress sectionProgress(const SectionNode& node, int line) {
  SectionProgress p;
  p.collect = fmt::format("Collect from level {0}~{1}", node.startLevel + 1, node.endLevel + 1);
  const int n = std::clamp(line - node.startLine + 1, 0, std::max(0, node.lineCount));
  p.index = fmt::format("{0}/{1}", n, node.lineCount);
  p.fill = node.lineCount > 0 ? std::clamp(static_cast<float>(n) / node.lineCount, 0.0f, 1.0f) : 0;
  return p;
}

// ---------------------------------------------------------------- both panels

void BrowserPanel::tyback() {
  tanchuang::tyback();
  Close();
}

// The end of a close. fadeOut made the mask transparent, so its usual alpha is restored here for
// the next panel that uses it.
void BrowserPanel::callback() {
  ShareEvent::MaskPanelset(false);
  tintMask(kMaskAlpha);
}

void BrowserPanel::fadeIn() {
  if (!cg) return;
  cg->setAlpha(0);
  tweenFade(*cg, 1.0f, kFadeInSeconds);
}

// The mask clears at once while the panel fades, and callback follows when the fade is done.
// Without a cg there is nothing to fade, so callback runs directly.
void BrowserPanel::fadeOut() {
  if (leaving_) return;
  leaving_ = true;
  PlaySound::Psound.playsound(0);
  tintMask(0);
  if (!cg) {
    callback();
    return;
  }
  // The panel stops taking touches as it fades: a second tap on close must not close twice.
  cg->setInteractable(false);
  // The panel may be destroyed before the fade ends, so the completion holds it weakly and does
  // nothing if it is gone.
  Weak<BrowserPanel> self(this);
  tweenFade(*cg, 0.0f, kFadeOutSeconds).onComplete([self] {
    if (auto* p = self.get()) p->callback();
  });
}

// Lifts the panel's lower edge and keeps its left one: a banner 100 high with extra 30 gives an
// offset of 130. bannerShow and bannerHeight may be unset; without the first nothing moves,
// without the second the height counts as 0.
void BrowserPanel::fitAboveBanner(float extra) {
  if (!panel || !bannerShow || !bannerShow()) return;
  const float h = bannerHeight ? bannerHeight() : 0.0f;
  RectTransform& r = panel->rect();
  r.setOffsetMin({r.offsetMin().x, h + extra});
}

// ---------------------------------------------------------------- section list

void Section::awake() {
  if (!btn) return;
  Weak<Section> self(this);
  btn->onClick.subscribe([self] {
    if (auto* s = self.get()) s->OnButtonClick();
  });
}

void Section::SetInfo(const std::string& key, const SectionNode& node, int line) {
  const SectionProgress p = sectionProgress(node, line);
  if (Title) Title->setText(key);
  if (Collect) Collect->setText(p.collect);
  if (progressIndex) progressIndex->setText(p.index);
  if (progressBar) progressBar->setFillAmount(p.fill);
  targetLine = ReadBible::GetLine(node.endLevel);
  if (BG && !SectionBG.empty()) {
    // The pictures repeat in turn: with three of them, the card at index 4 gets number 1.
    BG->setSprite(SectionBG[static_cast<std::size_t>(bgIndex) % SectionBG.size()]);
  }
  ++bgIndex;
}

void Section::OnButtonClick() {
  PlaySound::Psound.playsound(0);
  // Must be set before Open, because Genesis::start picks its section from it.
  Genesis::currentLine = targetLine;
  Genesis::Open();
}

View* Bible::Open() { return CreatPrefabsForName(kName, 0, false); }

void Bible::onEnable() {
  tanchuang::onEnable();
  fitAboveBanner(30);
}

void Bible::start() {
  Instance.reset(&view());
  if (closeBtn) {
    Weak<Bible> self(this);
    closeBtn->onClick.subscribe([self] {
      if (auto* p = self.get()) p->Close();
    });
  }
  fadeIn();
  current_ = ReadBible::ReadingLine();
  const auto& sections = ReadBible::SectionDic();
  int before = 0;
  for (const auto& [key, node] : sections) {
    if (node.startLine < current_) ++before;
  }
  list_ = SectionRoot ? SectionRoot->getComponent<RecycledList>() : nullptr;
  if (!list_) {
    spdlog::error("[Bible.start]: the list has no RecycledList on \"SectionRoot\"");
    return;
  }
  list_->bind = [this](View& card, int index) {
    const auto& all = ReadBible::SectionDic();
    if (index < 0 || index >= static_cast<int>(all.size())) return;
    if (auto* s = card.getComponent<Section>()) {
      Section::bgIndex = index;
      s->SetInfo(all[static_cast<std::size_t>(index)].first,
                 all[static_cast<std::size_t>(index)].second, current_);
    }
  };
  list_->setCount(static_cast<int>(sections.size()));
  // The card after the current section's one at the top, moved down by about two and a half cards:
  // the current section sits high on the screen with the one before it above.
  list_->scrollTo(before * kCardHeight - kOpenOffset);
}

void Bible::Close() { fadeOut(); }

// ---------------------------------------------------------------- page view

std::string Page::reveal(const std::string& masked, const std::string& full,
                         const std::u32string& letters) {
  // Works on code points rather than bytes, so an accented letter takes up one place. A blank is
  // filled when its letter has been found: masked "G_d" with full "God" and letters "O" gives
  // "God", in the full text's own case. The loop stops at the shortest of the three texts.
  std::u32string m = decodeUtf8(masked);
  const std::u32string f = decodeUtf8(full);
  const std::u32string upper = upperLetters(full);
  for (std::size_t i = 0; i < m.size() && i < f.size() && i < upper.size(); ++i) {
    if (m[i] == U'_' && letters.find(upper[i]) != std::u32string::npos) m[i] = f[i];
  }
  return encodeUtf8(m);
}

// Pages before the current one show the full text in field 4 and later ones the masked text in
// field 3; the current page shows the masked text with the found letters filled in. A record with
// too few fields leaves the page as it was.
void Page::SetInfo(const std::vector<std::string>& lineContent, int line, int index) {
  if (lineContent.size() < ReadBible::kFields) return;
  const bool later = index > line;
  const bool current = index == line;
  if (shadow) shadow->setActive(later);
  if (border) border->setActive(current);
  if (content) {
    if (index < line)
      content->setText(lineContent[4]);
    else if (later)
      content->setText(lineContent[3]);
    else
      content->setText(reveal(lineContent[3], lineContent[4], revealed));
  }
  if (source) source->setText(fmt::format("{0} {1}", lineContent[0], lineContent[1]));
}

View* Genesis::Open() { return CreatPrefabsForName(kName, 0, false); }

void Genesis::awake() {
  Weak<Genesis> self(this);
  if (closeBtn)
    closeBtn->onClick.subscribe([self] {
      if (auto* p = self.get()) p->Close();
    });
  if (listBtn)
    listBtn->onClick.subscribe([self] {
      if (auto* p = self.get()) p->OpenBible();
    });
}

// With a banner showing, the vine is moved up to stand on it and the panel ends 120 above it.
// Without one the layout stays as loaded.
void Genesis::onEnable() {
  tanchuang::onEnable();
  if (!bannerShow || !bannerShow()) return;
  const float h = bannerHeight ? bannerHeight() : 0.0f;
  if (bottomVine) {
    RectTransform& r = bottomVine->rect();
    r.setAnchoredPosition({r.anchoredPosition().x, h});
  }
  fitAboveBanner(120);
}

void Genesis::start() {
  current_ = ReadBible::ReadingLine();
  const std::string section = ReadBible::GetSectionStr(currentLine);
  const SectionNode node = ReadBible::GetSectionNode(section);
  startLine_ = node.startLine;
  const SectionProgress p = sectionProgress(node, current_);
  if (title) title->setText(section);
  if (collectLevel) collectLevel->setText(p.collect);
  if (progressIndex) progressIndex->setText(p.index);
  if (progressBar) progressBar->setFillAmount(p.fill);
  fadeIn();
  Page::revealed = revealedIn(current_);
  list_ = pageRoot ? pageRoot->getComponent<RecycledList>() : nullptr;
  if (!list_) {
    spdlog::error("[Genesis.start]: the page view has no RecycledList on \"pageRoot\"");
    return;
  }
  list_->bind = [this](View& v, int i) {
    if (auto* page = v.getComponent<Page>())
      page->SetInfo(ReadBible::GetContent(startLine_ + i), current_, startLine_ + i);
  };
  list_->setCount(section.empty() ? 0 : node.lineCount);
  // Pages stand two to a row. The list opens on whole rows: the current page's row second from
  // the top with the row before it above where two rows fit, at the top otherwise (a row cut in
  // half above it would show only the empty foot of its pages). Counted from the current page
  // even for another section, so an earlier section opens at its end and a later one at its
  // start (the offset is kept within the list).
  const int q = (current_ - startLine_) / 2;
  const int above = list_->viewportHeight() >= 2 * kRowHeight ? 1 : 0;
  list_->scrollTo((q - above) * kRowHeight);
}

void Genesis::OpenBible() {
  PlaySound::Psound.playsound(0);
  // The list comes up at once under the same mask; this view goes at the end of the frame.
  if (leaving_) return;
  // Also keeps a later Close from starting a fade on a view that is about to go.
  leaving_ = true;
  view().destroy();
  // Genesis can be opened without the list, so one is created only if none is there already.
  if (!Bible::Instance.get()) Bible::Open();
}

void Genesis::Close() {
  // The browser closes as a whole: a list under the page view goes at once.
  if (View* list = Bible::Instance.get()) {
    list->destroy();
    // Cleared by hand, because a destroyed view lasts until the end of the frame and must not be
    // taken for an open list meanwhile.
    Bible::Instance.reset();
  }
  fadeOut();
}

// ---------------------------------------------------------------- registration

void registerBibleComponents(ComponentRegistry& registry) {
  // The quoted names are separate from the member pointers: renaming a member in the code does not
  // change the name it is registered under.
  registry.add<RecycledList>("RecycledList")
      .field("item", &RecycledList::item)
      .field("cellSize", &RecycledList::cellSize)
      .field("columns", &RecycledList::columns)
      .field("padding", &RecycledList::padding);
  registry.add<Section>("Section")
      .field("btn", &Section::btn)
      .field("Title", &Section::Title)
      .field("Collect", &Section::Collect)
      .field("progressIndex", &Section::progressIndex)
      .field("progressBar", &Section::progressBar)
      .field("BG", &Section::BG)
      .field("SectionBG", &Section::SectionBG);
  registry.add<Bible>("Bible")
      .field("SectionRoot", &Bible::SectionRoot)
      .field("cg", &Bible::cg)
      .field("panel", &Bible::panel)
      .field("closeBtn", &Bible::closeBtn);
  registry.add<Page>("Page")
      .field("content", &Page::content)
      .field("source", &Page::source)
      .field("shadow", &Page::shadow)
      .field("border", &Page::border);
  registry.add<Genesis>("Genesis")
      .field("title", &Genesis::title)
      .field("collectLevel", &Genesis::collectLevel)
      .field("progressIndex", &Genesis::progressIndex)
      .field("progressBar", &Genesis::progressBar)
      .field("pageRoot", &Genesis::pageRoot)
      .field("cg", &Genesis::cg)
      .field("panel", &Genesis::panel)
      .field("bottomVine", &Genesis::bottomVine)
      .field("closeBtn", &Genesis::closeBtn)
      .field("listBtn", &Genesis::listBtn);
}

}  // namespace lantern
