// The item-choosing search of hidden-object games and the older choice under difficulty quotas.
#include "game/hidden_objects/ho_find_logic.h"

#include "core/zull.h"
#include "game/board_kit/board_random.h"
#include "game/hidden_objects/ho_effects.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "gfx/font.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace Tovik {

namespace {

// Brings the summed deviation of Score into a range that stays above zero. The worst split, every
// name in class 2, deviates by 0.7 + 0.2 + 0.9 = 1.8 and gives 1 - 1.8 / 2.4 = 0.25, so a slice
// that fits beats one that does not, whatever its difficulties.
constexpr float kDeviationDivisor = 2.4f;
// The floor of a layout value: what an empty slice gets, and one for which no arrangement could be
// rated.
constexpr float kNoLayout = -1000.0f;

// Classes for the shares of the search. A difficulty other than 1 or 2 falls back to 0 here,
// whereas QuotaClassOf puts it in 2, so the two are not interchangeable.
int SearchClassOf(const CHOItemBase& item)
{
    const int d = item.GetDifficulty();
    return (d == 1 || d == 2) ? d : 0;
}

int QuotaClassOf(const CHOItemBase& item)
{
    const int d = item.GetDifficulty();
    return d == 0 ? 0 : (d == 1 ? 1 : 2);
}

// Empty for a null map or one without a root; objects that fail the cast are skipped, so callers
// need no null checks on the entries.
std::vector<std::shared_ptr<CHOItemBase>> ItemsOfMap(const std::shared_ptr<CHierarchy>& map)
{
    std::vector<std::shared_ptr<CHOItemBase>> out;
    if (!map || !map->HasRoot())
        return out;
    std::shared_ptr<CHierarchyObjectCollection> all =
        map->GetRoot()->FindObjectsOfClass(CHOItemBase::GetStaticClass());
    for (uint32_t i = 0; all && i < all->Count(); ++i)
        if (std::shared_ptr<CHOItemBase> item = CastByClassDescriptor<CHOItemBase>(all->GetObjectAt(i)))
            out.push_back(item);
    return out;
}

// Compares the objects themselves, not their names: two objects with one display name both stay in
// the list.
void AddOnce(std::vector<std::shared_ptr<CHOItemBase>>& list, const std::shared_ptr<CHOItemBase>& item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

} // namespace

// ---- the space -----------------------------------------------------------------------------------------

int SHOFindSpace::SegmentStart(size_t instance) const
{
    // Counted wide and kept within an int: a map's counts may be as large as an int holds.
    long long start = 0;
    // Sums the counts of the games before this one: with counts 3, 4 and 5, game 2 starts at 7.
    for (size_t i = 0; i < instance && i < required.size(); ++i)
        start = std::clamp(start + required[i], (long long)INT_MIN, (long long)INT_MAX);
    return int(start);
}

std::vector<FindItemPtr> SHOFindSpace::SliceForInstance(const std::vector<FindItemPtr>& order, int start,
                                                        int count) const
{
    // The free order is copied and the games' own names are inserted where their segments start.
    // Going from the first game to the last keeps earlier segments in place. With counts 2 and 2,
    // own names X and Y and the order a b c, the row becomes X a Y b c: game 0 gets X a, game 1
    // gets Y b.
    std::vector<FindItemPtr> work = order;
    for (size_t i = 0; i < constraints.size(); ++i) {
        const size_t at = size_t(std::max(0, SegmentStart(i)));
        // Inserting at the same index puts a game's own names in reverse order. Those beyond its
        // count are pushed past its segment and land behind the next game's own names.
        for (const FindItemPtr& own : constraints[i])
            work.insert(work.begin() + std::ptrdiff_t(std::min(at, work.size())), own);
    }
    std::vector<FindItemPtr> slice;
    // The end is computed in a wider type so that start + count cannot overflow. A row that is too
    // short gives a shorter slice, and a count of zero or less an empty one.
    for (int k = std::max(0, start); (long long)k < (long long)start + count && size_t(k) < work.size(); ++k)
        slice.push_back(work[size_t(k)]);
    return slice;
}

// ---- the search ----------------------------------------------------------------------------------------

CHOItemFindSearch::CHOItemFindSearch(int generations, int population, const std::vector<FindItemPtr>& pool,
                                     SHOFindSpace space)
    : m_generations(generations), m_space(std::move(space))
{
    // ScoreSolutions draws pairs of different parents and would loop forever with fewer than two
    // solutions.
    population = std::max(population, 2);
    for (int p = 0; p < population; ++p) {
        auto solution = std::make_shared<CHOItemFindSolution>();
        for (const FindItemPtr& name : pool) {
            // Shuffles by adding every name at the front or at the back at random. Each order is
            // thus a permutation of the same shared entries, which is what Crossover relies on
            // when it compares pointers.
            if (BoardRandomFraction() > 0.5f)
                solution->Order.push_back(name);
            else
                solution->Order.insert(solution->Order.begin(), name);
        }
        m_population.push_back(solution);
    }
}

// Positive when the names fit, and then the width left over. Zero or negative when the rated
// arrangements are too wide, by how much the best of them overflows, so that the search can still
// tell near misses from hopeless slices.
float CHOItemFindSearch::EvaluateLayout(const std::vector<FindItemPtr>& slice, const SHOFindLayout& layout)
{
    const int n = int(slice.size());
    if (n == 0)
        return kNoLayout;
    std::vector<FindItemPtr> names = slice;
    // With the widest names first and columns filled top to bottom, the first name of a column is
    // its widest, so it alone gives the column's width below.
    std::stable_sort(names.begin(), names.end(),
                     [](const FindItemPtr& a, const FindItemPtr& b) { return a->Width > b->Width; });
    long long sum = 0;
    for (const FindItemPtr& name : names)
        sum += (long long)name->Width;
    const float avg = float(sum) / float(n);
    // Estimates the most columns from the average width: an area of 1000 and an average of 300
    // give 3. There are never more columns than names or than the layout allows. An average of
    // zero gives no columns, and the result stays kNoLayout.
    long long c = avg > 0.0f ? (long long)(layout.areaWidth / avg) : 0;
    c = std::min<long long>(c, n);
    c = std::min<long long>(c, (long long)layout.maxColumns);
    const int columns = int(std::max<long long>(c, 0));
    const float h = float(names.front()->Height);
    const float w = layout.areaWidth;
    float best = kNoLayout;
    // Pass 0 admits only column counts that divide the names evenly; later passes accept ever
    // emptier last rows. With 7 names, four columns enter at k = 1 (remainder 3) and three at k =
    // 2 (remainder 1). Even layouts are therefore tried first, and within a pass the larger column
    // counts.
    for (int k = 0; k <= columns + 1; ++k)
        for (int f = columns; f >= 1; --f) {
            if (n % f != 0 && !(k > 0 && n % f >= (f - k) % f))
                continue;
            // Rounded up, so 7 names in 4 columns need 2 rows.
            const int rows = (n + f - 1) / f;
            float p = 0.0f;
            for (int at = 0; at < n; at += rows)
                p += names[size_t(at)]->Width;
            // A gap is the spacing times the mean column width. Columns of 100, 80 and 60 with
            // spacing 0.5 have gaps of 40 and take 240 + 2 * 40 = 320.
            const float t = p + layout.spacing * (p / float(f)) * float(f - 1);
            if (t >= w) {
                best = std::max(best, w - t);
                continue;
            }
            // Every row needs the line height plus the minimal spacing: 4 rows of height 20 at 0.2
            // need 96. The first arrangement that fits is returned at once. One that is narrow
            // enough but too tall leaves the result as it was.
            if (layout.areaHeight >= float(rows) * (h + h * layout.minLine)) {
                best = std::max(best, w - t);
                return best;
            }
        }
    return best;
}

void CHOItemFindSearch::GetDifficultyShares(const std::vector<FindItemPtr>& slice, float shares[3])
{
    // The shares add up to 1, except for an empty slice, where they stay 0 and nothing is divided
    // by its size.
    shares[0] = shares[1] = shares[2] = 0.0f;
    if (slice.empty())
        return;
    for (const FindItemPtr& name : slice)
        shares[std::clamp(name->Class, 0, 2)] += 1.0f;
    for (int i = 0; i < 3; ++i)
        shares[i] /= float(slice.size());
}

float CHOItemFindSearch::Score(const CHOItemFindSolution& solution) const
{
    // The worst game decides the score, so a good slice cannot make up for one that does not fit.
    // Without games the score stays FLT_MAX.
    float score = FLT_MAX;
    for (size_t j = 0; j < m_space.required.size(); ++j) {
        const std::vector<FindItemPtr> slice =
            m_space.SliceForInstance(solution.Order, m_space.SegmentStart(j), m_space.required[j]);
        const float e = EvaluateLayout(slice, m_space.layout);
        // A slice that does not fit keeps its zero or negative layout value. One that fits is
        // rated by its closeness to 70, 20 and 10 percent of classes 0, 1 and 2: ten names split
        // 7, 2, 1 give 1, ten of class 0 give 1 - 0.6 / 2.4 = 0.75.
        float value = e;
        if (e > 0.0f) {
            float s[3];
            GetDifficultyShares(slice, s);
            value = 1.0f - (std::fabs(s[0] - 0.7f) + std::fabs(s[1] - 0.2f) + std::fabs(s[2] - 0.1f)) /
                               kDeviationDivisor;
        }
        score = std::min(score, value);
    }
    return score;
}

void CHOItemFindSearch::SortPopulation()
{
    // Scores are refreshed first because freshly bred solutions have none yet. Best comes first,
    // and the choice of parents in ScoreSolutions depends on that order.
    for (const FindSolutionPtr& solution : m_population)
        solution->Score = Score(*solution);
    std::stable_sort(m_population.begin(), m_population.end(),
                     [](const FindSolutionPtr& a, const FindSolutionPtr& b) { return a->Score > b->Score; });
}

std::pair<FindSolutionPtr, FindSolutionPtr> CHOItemFindSearch::Crossover(const CHOItemFindSolution& a,
                                                                         const CHOItemFindSolution& b)
{
    // One cut serves both children: each takes the head of one parent and the remaining names in
    // the order of the other. With A B C D, D C B A and a cut at 2 the children are A B D C and D
    // C A B, so no name is lost or doubled.
    const size_t cut = size_t(BoardRandomFraction() * float(a.Order.size()));
    auto child = [cut](const CHOItemFindSolution& head, const CHOItemFindSolution& rest) {
        auto made = std::make_shared<CHOItemFindSolution>();
        // The cut was drawn from the length of the first parent, so it is limited to that of
        // whichever parent gives the head.
        const size_t take = std::min(cut, head.Order.size());
        made->Order.assign(head.Order.begin(), head.Order.begin() + std::ptrdiff_t(take));
        for (const FindItemPtr& entry : rest.Order)
            if (std::find(head.Order.begin(), head.Order.begin() + std::ptrdiff_t(take), entry) ==
                head.Order.begin() + std::ptrdiff_t(take))
                made->Order.push_back(entry);
        return made;
    };
    return {child(a, b), child(b, a)};
}

FindSolutionPtr CHOItemFindSearch::Mutate(const FindSolutionPtr& solution)
{
    // Two different positions are needed; with fewer than two names the loop below could not end.
    const size_t length = solution->Order.size();
    if (length < 2)
        return solution;
    // Limited to the last index in case the scaled fraction reaches the length.
    const size_t i = std::min(length - 1, size_t(BoardRandomFraction() * float(length)));
    size_t j = i;
    while (j == i)
        j = std::min(length - 1, size_t(BoardRandomFraction() * float(length)));
    // The swap is made on a copy, because the same solution object may be a parent several times
    // or already stand in the next generation.
    auto made = std::make_shared<CHOItemFindSolution>();
    made->Order = solution->Order;
    std::swap(made->Order[i], made->Order[j]);
    return made;
}

void CHOItemFindSearch::ScoreSolutions(bool stopWhenFitting)
{
    const int n = int(m_population.size());
    for (int g = 0; g < m_generations; ++g) {
        SortPopulation();
        // Any positive score means that the slices of all games fit, so a caller content with that
        // can stop before the difficulty split is improved.
        if (stopWhenFitting && m_population.front()->Score > 0.0f)
            return;
        std::vector<FindSolutionPtr> next;
        // Children are added in pairs, so an odd population grows by one: 5 becomes 6. Parents are
        // still drawn from the first n, which leaves out the worst of the extra row.
        const int size = n + (n % 2);
        while (int(next.size()) < size) {
            auto parentIndex = [n] {
                // Squaring the fraction favours the front of the sorted population: with 100
                // solutions a draw of 0.5 picks index 25, so better solutions breed more often.
                const float r = BoardRandomFraction();
                return std::min(n - 1, int(float(n) * r * r));
            };
            const int first = parentIndex();
            int second = parentIndex();
            while (second == first)
                second = parentIndex();
            // A pair that is neither crossed nor mutated passes into the next generation as the
            // same objects.
            FindSolutionPtr c1 = m_population[size_t(first)];
            FindSolutionPtr c2 = m_population[size_t(second)];
            if (BoardRandomFraction() < 0.6f)
                std::tie(c1, c2) = Crossover(*c1, *c2);
            if (BoardRandomFraction() < 0.1f)
                c1 = Mutate(c1);
            if (BoardRandomFraction() < 0.1f)
                c2 = Mutate(c2);
            next.push_back(c1);
            next.push_back(c2);
        }
        m_population = std::move(next);
    }
    // The generation bred last has not been scored yet, and with zero generations nothing has;
    // this makes the order valid in both cases.
    SortPopulation();
}

std::vector<FindItemPtr> CHOItemFindSearch::ItemsForInstance(size_t instance) const
{
    // An index past the last game gives an empty list.
    if (instance >= m_space.required.size())
        return {};
    return m_space.SliceForInstance(Best()->Order, m_space.SegmentStart(instance),
                                    m_space.required[instance]);
}

// ---- the logic of an inventory -------------------------------------------------------------------------

SHOLabelMeasure CHOItemFindLogic::CurrentMeasure() const
{
    // A measure that was set on the logic takes precedence over the inventory's font.
    if (m_measure.width)
        return m_measure;
    SHOLabelMeasure measure;
    std::shared_ptr<CHOInventory> inventory = m_inventory.lock();
    IZull* engine = GetEngine();
    std::shared_ptr<CGfxRenderer> renderer = engine ? engine->GetRenderer() : nullptr;
    std::shared_ptr<IGfxFont> font =
        renderer && inventory ? renderer->GetFont(inventory->GetFontName()) : nullptr;
    // Without an engine, renderer, inventory or font all names measure zero. EvaluateLayout then
    // finds no columns, so every solution scores kNoLayout and the choice is left to chance.
    if (!font) {
        measure.width = [](const std::string&) { return 0.0f; };
        return measure;
    }
    // The function holds its own reference to the font, so the measure stays usable after this
    // method returns.
    measure.width = [font](const std::string& text) { return font->MeasureText(text, nullptr, nullptr); };
    measure.height = font->GetLineHeight();
    return measure;
}

// Games in the order the map lists them, limited to the current content; Solve sorts them itself.
std::vector<std::shared_ptr<CHOInstance>>
CHOItemFindLogic::CollectInstances(const std::shared_ptr<CHierarchy>& map)
{
    std::vector<std::shared_ptr<CHOInstance>> out;
    if (!map || !map->HasRoot())
        return out;
    std::shared_ptr<CHierarchyObjectCollection> all =
        map->GetRoot()->FindObjectsOfClass(CHOInstance::GetStaticClass());
    for (uint32_t i = 0; all && i < all->Count(); ++i)
        if (std::shared_ptr<CHOInstance> instance = CastByClassDescriptor<CHOInstance>(all->GetObjectAt(i)))
            if (instance->BelongsToCurrentContent())
                out.push_back(instance);
    return out;
}

// The objects that may be handed out: those that belong to no game yet and are of the same kind as
// the given one. Empty without a game or an inventory.
std::vector<std::shared_ptr<CHOItemBase>>
CHOItemFindLogic::BuildPool(const std::shared_ptr<CHOInstance>& first, bool oldLogic)
{
    std::vector<std::shared_ptr<CHOItemBase>> free, pool;
    std::vector<std::string> boundNames;
    std::shared_ptr<CHOInventory> inventory = m_inventory.lock();
    if (!first || !inventory)
        return pool;
    for (const std::shared_ptr<CHOItemBase>& item : ItemsOfMap(inventory->GetOwner())) {
        // Mini games take objects in zooms and frog games take frog items; an object of another
        // kind is left out even as a bound name.
        if (item->IsInZoom() != first->IsMiniInstance() || item->IsFrogItem() != first->IsFrogInstance())
            continue;
        if (item->GetInstance())
            boundNames.push_back(item->GetDisplayName());
        else
            free.push_back(item);
    }
    // The older choice keeps objects that share a name with a bound one, because
    // ChooseByDifficulty pairs such twins with the game's own objects itself.
    if (oldLogic)
        return free;
    // A name that some game already holds must not be drawn a second time as a free one. Solve
    // picks up these twins from the whole map when it gives the game its own objects.
    for (const std::shared_ptr<CHOItemBase>& item : free)
        if (std::find(boundNames.begin(), boundNames.end(), item->GetDisplayName()) == boundNames.end())
            pool.push_back(item);
    return pool;
}

// One entry per display name, since a name takes one place in a slice however many objects bear
// it. The first object with the name stands for all and gives the difficulty class.
std::vector<FindItemPtr>
CHOItemFindLogic::BuildFindItems(const std::vector<std::shared_ptr<CHOItemBase>>& objects) const
{
    const SHOLabelMeasure measure = CurrentMeasure();
    std::vector<FindItemPtr> names;
    std::vector<std::string> seen;
    for (const std::shared_ptr<CHOItemBase>& object : objects) {
        const std::string name = object->GetDisplayName();
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            continue;
        seen.push_back(name);
        int count = 0;
        for (const std::shared_ptr<CHOItemBase>& other : objects)
            if (other->GetDisplayName() == name)
                ++count;
        // The text is measured with its counter at full: three objects named Key are measured as
        // "Key 3/3". An unnamed object is measured by its placeholder.
        std::string text = name.empty() ? std::string(CHOEffects::kNoName) : name;
        if (count >= 2)
            text += " " + std::to_string(count) + "/" + std::to_string(count);
        auto item = std::make_shared<CHOItemFindItem>();
        item->Item = object;
        item->Width = measure.width ? measure.width(text) : 0.0f;
        item->Height = measure.height;
        item->Class = SearchClassOf(*object);
        names.push_back(item);
    }
    return names;
}

void CHOItemFindLogic::Solve(const std::shared_ptr<CHierarchy>& map)
{
    std::shared_ptr<CHOInventory> inventory = m_inventory.lock();
    if (!map || !inventory)
        return;
    std::vector<std::shared_ptr<CHOInstance>> instances = CollectInstances(map);
    if (instances.empty())
        return;
    // Segments follow this order, so it decides which game receives names that spill over. Games
    // with equal numbers keep the map's order.
    std::stable_sort(instances.begin(), instances.end(),
                     [](const std::shared_ptr<CHOInstance>& a, const std::shared_ptr<CHOInstance>& b) {
                         return a->GetOrderNumber() < b->GetOrderNumber();
                     });
    // The kind of the first game decides the pool for all of them, and its inventory likewise
    // gives the layout below.
    const std::vector<std::shared_ptr<CHOItemBase>> pool = BuildPool(instances.front(), false);
    SHOFindSpace space;
    std::shared_ptr<CHOInventory> labels = instances.front()->GetHoInventory();
    if (!labels)
        labels = inventory;
    const vec2 area = labels->GetLabelsAreaSize();
    space.layout.areaWidth = area.x;
    space.layout.areaHeight = area.y;
    space.layout.maxColumns = labels->GetMaxLabelColumns();
    space.layout.spacing = labels->GetItemNameSpacing();
    space.layout.minLine = labels->GetMinLineSpacing();
    // Both lists get one entry per game, in step with the sorted games, because the search finds a
    // game's count and own names by the same index. Games whose items are assigned take their
    // segments too.
    for (const std::shared_ptr<CHOInstance>& instance : instances) {
        space.required.push_back(instance->GetRequiredItemsCount());
        space.constraints.push_back(BuildFindItems(instance->CollectSceneItems()));
    }
    CHOItemFindSearch search(kGenerations, kPopulation, BuildFindItems(pool), space);
    // Runs all generations even once the names fit, to bring the difficulty split closer to its
    // target.
    search.ScoreSolutions(false);
    const std::vector<std::shared_ptr<CHOItemBase>> all = ItemsOfMap(map);
    // An object serves one game: those of games that hold their items already are not given again.
    std::vector<std::shared_ptr<CHOItemBase>> taken;
    // Gathered before any game is served, so that an earlier game cannot take an object a later
    // one already holds.
    for (const std::shared_ptr<CHOInstance>& instance : instances)
        if (instance->AreItemsAssigned()) {
            std::vector<std::weak_ptr<CHOItemBase>> held;
            instance->CollectItemsToCollect(held);
            for (const std::weak_ptr<CHOItemBase>& entry : held)
                if (std::shared_ptr<CHOItemBase> item = entry.lock())
                    taken.push_back(item);
        }
    auto isTaken = [&taken](const std::shared_ptr<CHOItemBase>& item) {
        return std::find(taken.begin(), taken.end(), item) != taken.end();
    };
    for (size_t i = 0; i < instances.size(); ++i) {
        const std::shared_ptr<CHOInstance>& instance = instances[i];
        if (instance->AreItemsAssigned())
            continue;
        // The game shows the names of its slice and no more: its own names head it, and own names beyond
        // its count head the next game's slice instead.
        const std::vector<FindItemPtr> chosen = search.ItemsForInstance(i);
        std::vector<std::string> names;
        for (const FindItemPtr& entry : chosen)
            names.push_back(entry->Item->GetDisplayName());
        auto inSlice = [&names](const std::string& name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        // An earlier game's own object whose name spilled over into this game's slice.
        auto spilled = [&](const std::shared_ptr<CHOItemBase>& object) {
            // An object without a game, or one of this or a later game, does not count as spilled.
            std::shared_ptr<CHOInstance> owner = object->GetInstance();
            return owner && std::find(instances.begin(), instances.begin() + std::ptrdiff_t(i), owner) !=
                                instances.begin() + std::ptrdiff_t(i);
        };
        std::vector<std::shared_ptr<CHOItemBase>> list;
        // Own objects come first, and each brings every object of the same name that is not taken.
        // The search for these goes over the whole map, because BuildPool leaves out names that
        // are already bound.
        for (const std::shared_ptr<CHOItemBase>& own : instance->CollectSceneItems()) {
            if (isTaken(own) || !inSlice(own->GetDisplayName()))
                continue;
            own->SetInstance(instance);
            AddOnce(list, own);
            for (const std::shared_ptr<CHOItemBase>& other : all)
                if (other != own && !isTaken(other) && other->GetDisplayName() == own->GetDisplayName()) {
                    other->SetInstance(instance);
                    AddOnce(list, other);
                }
        }
        // Then the drawn names: all pool objects bearing them, followed by spilled ones. If game 0
        // needs two names but owns three, the third falls into the slice of game 1 and its object
        // changes hands here.
        for (const std::string& name : names) {
            for (const std::shared_ptr<CHOItemBase>& object : pool)
                if (object->GetDisplayName() == name && !isTaken(object)) {
                    object->SetInstance(instance);
                    AddOnce(list, object);
                }
            for (const std::shared_ptr<CHOItemBase>& object : all)
                if (object->GetDisplayName() == name && !isTaken(object) && spilled(object)) {
                    object->SetInstance(instance);
                    AddOnce(list, object);
                }
        }
        // Marked as taken before the next game is served. Within one game it is AddOnce that
        // prevents doubles.
        taken.insert(taken.end(), list.begin(), list.end());
        instance->SetItemsAssigned(true);
        instance->SetItemsToCollect(std::vector<std::weak_ptr<CHOItemBase>>(list.begin(), list.end()));
        // Counts objects, not names: a single name borne by three objects adds 3.
        instance->SetRealItemsToFind(int(list.size()));
    }
}

void CHOItemFindLogic::SolveOldLogic(const std::shared_ptr<CHOInstance>& instance,
                                     std::vector<std::weak_ptr<CHOItemBase>>& list)
{
    // The caller's list is replaced, and stays empty when there is no game.
    list.clear();
    if (!instance)
        return;
    // Of its own objects the game shows as many names as it requires, the first ones.
    std::vector<std::shared_ptr<CHOItemBase>> own;
    std::vector<std::string> names;
    for (const std::shared_ptr<CHOItemBase>& item : instance->CollectSceneItems()) {
        // Once the names are full, further objects of an accepted name still come in. With two
        // names required, Key, Cup, Key, Hat gives both keys and the cup.
        const bool known = std::find(names.begin(), names.end(), item->GetDisplayName()) != names.end();
        if (!known && int(names.size()) >= instance->GetRequiredItemsCount())
            continue;
        if (!known)
            names.push_back(item->GetDisplayName());
        own.push_back(item);
        list.push_back(item);
    }
    // Measured in names, so several objects under one name fill a single place.
    const int remaining = instance->GetRequiredItemsCount() - int(names.size());
    if (remaining > 0) {
        std::vector<std::shared_ptr<CHOItemBase>> pool = BuildPool(instance, true);
        std::vector<std::shared_ptr<CHOItemBase>> added;
        ChooseByDifficulty(remaining, own, pool, added);
        for (const std::shared_ptr<CHOItemBase>& item : added) {
            // The game's own objects need no binding here; those drawn from the pool must be
            // bound, or a later BuildPool would offer them again.
            item->SetInstance(instance);
            list.push_back(item);
        }
    }
    instance->SetRealItemsToFind(int(list.size()));
}

void CHOItemFindLogic::ChooseByDifficulty(int wanted, const std::vector<std::shared_ptr<CHOItemBase>>& own,
                                          std::vector<std::shared_ptr<CHOItemBase>>& pool,
                                          std::vector<std::shared_ptr<CHOItemBase>>& added)
{
    // From here on wanted counts draws, and there cannot be more of them than candidates.
    wanted = std::min(wanted, int(pool.size()));
    int c1 = 0, c2 = 0;
    auto countClass = [&](const CHOItemBase& item) {
        if (item.GetDifficulty() == 1)
            ++c1;
        else if (item.GetDifficulty() == 2)
            ++c2;
    };
    for (const std::shared_ptr<CHOItemBase>& item : own)
        countClass(*item);
    // Pool objects that share a name with an own one join first and use up no draw. Walking the
    // pool backwards lets entries be erased without skipping any.
    for (auto it = own.rbegin(); it != own.rend(); ++it)
        for (size_t k = pool.size(); k-- > 0;)
            if (pool[k]->GetDisplayName() == (*it)->GetDisplayName()) {
                countClass(*pool[k]);
                added.push_back(pool[k]);
                pool.erase(pool.begin() + std::ptrdiff_t(k));
            }
    std::vector<std::shared_ptr<CHOItemBase>> buckets[3];
    for (const std::shared_ptr<CHOItemBase>& item : pool)
        buckets[QuotaClassOf(*item)].push_back(item);
    // The quotas aim at 10 percent of class 2 and 20 percent of class 1 over own and drawn objects
    // together, less those already there. With 4 own objects, one of them class 1, and 6 wanted,
    // the total is 10 and the quotas are 1, 1 and 4, provided the buckets hold enough.
    const int total = int(own.size()) + wanted;
    int quota[3];
    quota[2] = std::clamp(int(std::floor(float(total) * 0.1f + 0.5f)) - c2, 0, int(buckets[2].size()));
    quota[1] = std::clamp(int(std::floor(float(total) * 0.2f + 0.5f)) - c1, 0, int(buckets[1].size()));
    quota[0] = wanted - quota[1] - quota[2];
    // Places that class 0 cannot fill go to the other classes in turn, as far as these have
    // objects: a shortage of 3 goes to class 1, then 2, then 1. When one is exhausted the other
    // takes its turn.
    for (int e = quota[0] - int(buckets[0].size()); e > 0; --e) {
        const bool room1 = quota[1] < int(buckets[1].size());
        const bool room2 = quota[2] < int(buckets[2].size());
        const int to = (e % 2 == 0) ? (room2 ? 2 : (room1 ? 1 : -1)) : (room1 ? 1 : (room2 ? 2 : -1));
        if (to > 0) {
            ++quota[to];
            --quota[0];
        }
    }
    // Negative when the other quotas already exceed the draws, and too high when no class had room
    // for the shortage. Afterwards no quota exceeds its bucket, so a class with quota left has an
    // object to give.
    quota[0] = std::clamp(quota[0], 0, int(buckets[0].size()));
    // Pool and buckets must lose an object together, or it could be drawn again or found as a
    // twin.
    auto leave = [&](const std::shared_ptr<CHOItemBase>& item) {
        pool.erase(std::remove(pool.begin(), pool.end(), item), pool.end());
        for (auto& bucket : buckets)
            bucket.erase(std::remove(bucket.begin(), bucket.end(), item), bucket.end());
    };
    for (int w = 0; w < wanted; ++w) {
        int cls = -1;
        for (int c = 0; c < 3 && cls < 0; ++c)
            if (quota[c] > 0)
                cls = c;
        // When twins have used up the quotas before all draws are made, the remaining draws go to
        // the hardest class that still has objects.
        if (cls < 0)
            for (int c = 2; c >= 0 && cls < 0; --c)
                if (!buckets[c].empty())
                    cls = c;
        // Ends early once no candidates are left, so fewer names than wanted may be added.
        if (cls < 0 || buckets[cls].empty())
            return;
        // Held as a copy of the pointer, because leave erases the bucket entry it was read from.
        const std::shared_ptr<CHOItemBase> chosen =
            buckets[cls][size_t(BoardRandomIndex(int(buckets[cls].size())))];
        added.push_back(chosen);
        leave(chosen);
        --quota[cls];
        // Objects of the same name come along without costing a draw, so each draw stands for one
        // name. They are gathered first because leave changes the pool while it would be walked.
        std::vector<std::shared_ptr<CHOItemBase>> twins;
        for (const std::shared_ptr<CHOItemBase>& other : pool)
            if (other->GetDisplayName() == chosen->GetDisplayName())
                twins.push_back(other);
        for (const std::shared_ptr<CHOItemBase>& twin : twins) {
            added.push_back(twin);
            // A twin counts against the quota of its own class, which may differ from that of the
            // chosen object. The quota may drop below zero, which the selection above treats as
            // spent.
            --quota[QuotaClassOf(*twin)];
            leave(twin);
        }
    }
}

} // namespace Tovik
