// The effects of hidden-object inventories: the label list with its column layout, and the frog elements.
#include "game/hidden_objects/ho_effects.h"

#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/function_bind.h"
#include "widgets/label_variants.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {

std::string TranslateLabelName(const std::string& key)
{
    IZull* engine = GetEngine();
    std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
    std::string text;
    if (locale && !key.empty() && locale->GetText(key.c_str(), text))
        return text;
    return key;
}

// The name one label stands for: an item's name key, else the object's name.
std::string LabelNameOf(const CHOItemBase& item)
{
    if (item.IsKindOf(CHOItem::GetStaticClass()))
        return static_cast<const CHOItem&>(item).GetItemName();
    return item.GetName();
}

float RoundPlace(float value)
{
    return float(int(value + 0.5f));
}

void CallInventoryFunction(const std::shared_ptr<CHOInventory>& inventory, const std::string& name)
{
    if (!inventory || name.empty())
        return;
    if (name == "InventoryEffectsOnItemFoundFinished")
        inventory->InventoryEffectsOnItemFoundFinished();
}

} // namespace

// ---- the base ------------------------------------------------------------------------------------------

bool CHOEffects::PlayItemFoundEffects(const std::shared_ptr<CHOItemBase>&,
                                      const std::shared_ptr<CHierarchyObject>&, const std::string&, bool)
{
    return false;
}

void CHOEffects::OnInstanceFinished(const HOItemList&)
{
    ClearTempObjects();
}

// ---- the layout ----------------------------------------------------------------------------------------

bool LayoutLabelBoxes(std::vector<SLabelBox*> boxes, const SLabelLayoutSettings& s)
{
    const int n = int(boxes.size());
    if (n == 0)
        return false;
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const SLabelBox* a, const SLabelBox* b) { return a->width > b->width; });
    long long sumW = 0;
    for (const SLabelBox* box : boxes)
        sumW += (long long)box->width;
    const float avgW = float(sumW) / float(n);
    int columns0 = avgW > 0.0f ? int(s.areaWidth / avgW) : 0;
    columns0 = std::min(columns0, n);
    columns0 = std::min<long long>(columns0, (long long)s.maxColumns);
    const float lineH = boxes.front()->height;
    auto columnSum = [&](int c, int rows) {
        float sum = 0.0f;
        for (int k = 0; k < c && k * rows < n; ++k)
            sum += boxes[size_t(k * rows)]->width;
        return sum;
    };
    int columns = 0, rows = 0;
    float colW = 0.0f, gap = 0.0f;
    bool fitted = false;
    for (int pass = 0; pass <= columns0 + 1 && !fitted; ++pass)
        for (int c = columns0; c >= 1 && !fitted; --c) {
            const bool candidate = n % c == 0 || (pass >= 1 && (c - pass) % c <= n % c);
            if (!candidate)
                continue;
            const int r = (n + c - 1) / c;
            const float w = columnSum(c, r);
            const float avgCol = w / float(c);
            if (w < s.areaWidth && w + s.spacing * avgCol * float(c - 1) < s.areaWidth &&
                (lineH + lineH * s.minLine) * float(r) <= s.areaHeight) {
                fitted = true;
                columns = c;
                rows = r;
                colW = w;
                gap = std::max((s.areaWidth - w) / float(c), s.spacing * avgCol);
            }
        }
    float x = 0.0f;
    if (fitted) {
        x = (s.areaWidth - (float(columns - 1) * gap + colW)) * 0.5f;
    } else {
        if (s.oldLogic || columns0 == 0)
            return false;
        if (columns0 >= 2) {
            columns = columns0;
            rows = (n + columns - 1) / columns;
            // The pitch is measured from the first label of the last column; with a short last column that
            // index may lie past the labels, so it is kept on the last label.
            const int index = std::min((columns - 1) * rows, n - 1);
            gap = (s.areaWidth - boxes[size_t(index)]->width) / float(columns - 1) - s.spacing;
        } else {
            columns = 1;
            rows = n;
            gap = 0.0f;
        }
    }
    float lineGap = lineH * s.maxLine;
    if ((lineH + lineGap) * float(rows) > s.areaHeight)
        lineGap = s.areaHeight / float(rows) - lineH;
    const float y0 = (s.areaHeight - (float(rows) * lineH + float(rows - 1) * lineGap)) * 0.5f;
    for (int column = 0; column < columns; ++column) {
        const int first = column * rows;
        if (first >= n)
            break;
        const float width = boxes[size_t(first)]->width;
        for (int row = 0; row < rows; ++row) {
            const int k = first + row;
            if (k >= n)
                break;
            SLabelBox* box = boxes[size_t(k)];
            box->widened = s.centre;
            box->newWidth = width;
            box->position = vec2{RoundPlace(x), RoundPlace((lineGap + lineH) * float(row) + y0)};
            box->placed = true;
        }
        x += fitted ? width + gap : gap;
    }
    return true;
}

// ---- labels --------------------------------------------------------------------------------------------

std::shared_ptr<CWidget> CHOStdEffects::GetLabelsContainer() const
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    if (!owner)
        return nullptr;
    if (std::shared_ptr<CWidget> area = CastByClassDescriptor<CWidget>(owner->GetLabelsArea()))
        return area;
    return owner;
}

void CHOStdEffects::UpdateItemDisplay(const HOItemList& items, const std::shared_ptr<CHOItemBase>& found,
                                      const SHOLabelStyle& style, const std::string& callback)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    std::shared_ptr<CWidget> container = GetLabelsContainer();
    std::shared_ptr<CHierarchy> map = container ? container->GetOwner() : nullptr;
    if (!owner || !container || !map)
        return;
    ClearTempObjects();
    std::vector<std::shared_ptr<CLabel>> existing;
    if (std::shared_ptr<CHierarchyObjectCollection> all =
            container->FindObjectsOfClass(CLabel::GetStaticClass()))
        for (uint32_t i = 0; i < all->Count(); ++i)
            if (std::shared_ptr<CLabel> label = CastByClassDescriptor<CLabel>(all->GetObjectAt(i)))
                existing.push_back(label);
    size_t taken = 0;
    std::vector<std::shared_ptr<CLabel>> labels, completed;
    std::vector<std::string> texts;
    std::vector<std::string> names;
    for (size_t j = 0; j < items.size(); ++j) {
        std::shared_ptr<CHOItemBase> item = items[j].lock();
        if (!item)
            continue;
        const std::string name = LabelNameOf(*item);
        if (std::find(names.begin(), names.end(), name) != names.end())
            continue;
        names.push_back(name);
        std::shared_ptr<CLabel> label;
        if (taken < existing.size())
            label = existing[taken++];
        else
            label =
                CastByClassDescriptor<CLabel>(map->CreateObjectByClassName("mojLabel", "CLabel", container));
        if (!label)
            continue;
        label->SetNoInput(true);
        label->SetHorizontalAlign(0);
        int total = 0, open = 0;
        bool foundHere = false;
        for (size_t k = j; k < items.size(); ++k) {
            std::shared_ptr<CHOItemBase> other = items[k].lock();
            if (!other || LabelNameOf(*other) != name)
                continue;
            if (std::shared_ptr<CHOItem> labelled = CastByClassDescriptor<CHOItem>(other))
                labelled->SetLabelWidget(label);
            ++total;
            if (!(other->IsFound() && other->IsInInventory()))
                ++open;
            if (other == found)
                foundHere = true;
        }
        const std::string shown = name.empty() ? std::string(kNoName) : name;
        label->SetFontName(style.font);
        if (open >= 1) {
            label->SetColor(style.notFound);
        } else {
            if (style.changeFoundColor)
                label->SetColor(style.found);
            if (found && foundHere)
                completed.insert(completed.begin(), label);
            else
                completed.push_back(label);
        }
        std::string kept;
        if (total == 1) {
            kept = shown;
            label->SetTextKey(shown);
        } else {
            const std::string translated = TranslateLabelName(shown);
            kept = translated + " " + std::to_string(total - open) + "/" + std::to_string(total);
            label->SetText(translated + " 0/0");
        }
        labels.push_back(label);
        texts.push_back(kept);
        label->RefreshText();
    }
    for (size_t i = taken; i < existing.size(); ++i)
        map->DeleteObject(existing[i]);
    LayoutLabels(labels);
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->SetTextKey(texts[i]);
    if (found) {
        owner->PlayMechanicsSound("HO_Erasing");
        CallInventoryFunction(owner, callback);
    }
}

void CHOStdEffects::LayoutLabels(const std::vector<std::shared_ptr<CLabel>>& labels)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    SLabelLayoutSettings settings;
    if (owner) {
        const vec2 area = owner->GetLabelsAreaSize();
        settings.areaWidth = area.x;
        settings.areaHeight = area.y;
        settings.maxColumns = owner->GetMaxLabelColumns();
        settings.spacing = owner->GetItemNameSpacing();
        settings.minLine = owner->GetMinLineSpacing();
        settings.maxLine = owner->GetMaxLineSpacing();
        settings.centre = owner->CentersLabels();
        settings.oldLogic = owner->UsesOldLogic();
    }
    std::vector<SLabelBox> boxes(labels.size());
    std::vector<SLabelBox*> order;
    for (size_t i = 0; i < labels.size(); ++i) {
        boxes[i].width = labels[i]->GetWidth();
        boxes[i].height = labels[i]->GetHeight();
        order.push_back(&boxes[i]);
    }
    if (!LayoutLabelBoxes(order, settings))
        return;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!boxes[i].placed)
            continue;
        if (boxes[i].widened) {
            labels[i]->SetWidth(boxes[i].newWidth);
            labels[i]->SetHorizontalAlign(2);
        } else {
            labels[i]->SetHorizontalAlign(0);
        }
        labels[i]->SetPosition(boxes[i].position);
    }
}

// ---- frog elements -------------------------------------------------------------------------------------

void CHOFrogEffects::UpdateItemDisplay(const HOItemList& items, const std::shared_ptr<CHOItemBase>& found,
                                       const SHOLabelStyle&, const std::string& callback)
{
    for (const std::weak_ptr<CHOItemBase>& entry : items) {
        std::shared_ptr<CFrogItem> frog = CastByClassDescriptor<CFrogItem>(entry.lock());
        std::shared_ptr<CFrogElement> element = frog ? frog->GetFrogElement() : nullptr;
        if (!element)
            continue;
        bool complete = !element->GetItems().empty();
        for (const std::shared_ptr<CFrogItem>& member : element->GetItems())
            complete = complete && member->IsFound() && member->IsInInventory();
        if (complete)
            if (std::shared_ptr<CPanel> image = element->m_CompletedImage.Lock())
                image->SetVisible(true);
    }
    // The find is counted once its element is drawn; an element without a completed picture has nothing
    // to play, and its find still counts.
    if (found)
        CallInventoryFunction(GetOwner(), callback);
}

} // namespace Tovik
