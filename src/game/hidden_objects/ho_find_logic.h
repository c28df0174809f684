// The item-choosing search: for every hidden-object game of a map at once, which pool objects each game
// shows besides its own, so that it lists its required number of names, its labels fit the label area and
// its difficulty mix comes close to 70/20/10. A small genetic search over orderings of the pool's names;
// and the older per-game choice under difficulty quotas.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchy;
class CHOInstance;
class CHOInventory;
class CHOItemBase;

// One distinct item name with its label's size.
struct CHOItemFindItem {
    std::shared_ptr<CHOItemBase> Item;
    float Width = 0.0f;
    int Height = 0;
    int Class = 0;
};
using FindItemPtr = std::shared_ptr<CHOItemFindItem>;

// The label area and settings the layout test reads.
struct SHOFindLayout {
    float areaWidth = 0.0f;
    float areaHeight = 0.0f;
    unsigned maxColumns = 100;
    float spacing = 0.5f;
    float minLine = 0.2f;
};

// The problem: the slices of the sorted instances, each instance's own names and its required count.
struct SHOFindSpace {
    std::vector<int> required;
    std::vector<std::vector<FindItemPtr>> constraints;
    SHOFindLayout layout;

    // The working order with every instance's own names put at the head of its segment, cut to count
    // entries from start.
    std::vector<FindItemPtr> SliceForInstance(const std::vector<FindItemPtr>& order, int start,
                                              int count) const;
    int SegmentStart(size_t instance) const;
};

struct CHOItemFindSolution {
    float Score = -100.0f;
    std::vector<FindItemPtr> Order;
};
using FindSolutionPtr = std::shared_ptr<CHOItemFindSolution>;

class CHOItemFindSearch {
public:
    static constexpr float kNewScore = -100.0f;

    CHOItemFindSearch(int generations, int population, const std::vector<FindItemPtr>& pool,
                      SHOFindSpace space);

    void ScoreSolutions(bool stopWhenFitting);
    float Score(const CHOItemFindSolution& solution) const;
    const FindSolutionPtr& Best() const { return m_population.front(); }
    std::vector<FindItemPtr> ItemsForInstance(size_t instance) const;
    const SHOFindSpace& Space() const { return m_space; }

    static float EvaluateLayout(const std::vector<FindItemPtr>& slice, const SHOFindLayout& layout);
    static void GetDifficultyShares(const std::vector<FindItemPtr>& slice, float shares[3]);
    static std::pair<FindSolutionPtr, FindSolutionPtr> Crossover(const CHOItemFindSolution& a,
                                                                 const CHOItemFindSolution& b);
    static FindSolutionPtr Mutate(const FindSolutionPtr& solution);

private:
    void SortPopulation();

    int m_generations;
    SHOFindSpace m_space;
    std::vector<FindSolutionPtr> m_population;
};

// How the search measures a label text; the label font's by default.
struct SHOLabelMeasure {
    std::function<float(const std::string&)> width;
    int height = 0;
};

class CHOItemFindLogic {
public:
    static constexpr int kGenerations = 100;
    static constexpr int kPopulation = 20;

    explicit CHOItemFindLogic(const std::shared_ptr<CHOInventory>& inventory) : m_inventory(inventory) {}

    // Chooses the items of every game of the map that has none yet.
    void Solve(const std::shared_ptr<CHierarchy>& map);
    // The older choice for one game: its own objects and pool objects under difficulty quotas.
    void SolveOldLogic(const std::shared_ptr<CHOInstance>& instance,
                       std::vector<std::weak_ptr<CHOItemBase>>& list);

    // Every game of the map that belongs to the content part played now.
    static std::vector<std::shared_ptr<CHOInstance>> CollectInstances(const std::shared_ptr<CHierarchy>& map);
    // The unassigned objects of the first game's kind; for the search without names that a bound object
    // bears.
    std::vector<std::shared_ptr<CHOItemBase>> BuildPool(const std::shared_ptr<CHOInstance>& first,
                                                        bool oldLogic);
    std::vector<FindItemPtr> BuildFindItems(const std::vector<std::shared_ptr<CHOItemBase>>& objects) const;
    // Replaces the label font's measuring (tests and benchmarks measure without fonts).
    void SetMeasure(SHOLabelMeasure measure) { m_measure = std::move(measure); }

private:
    SHOLabelMeasure CurrentMeasure() const;
    void ChooseByDifficulty(int wanted, const std::vector<std::shared_ptr<CHOItemBase>>& own,
                            std::vector<std::shared_ptr<CHOItemBase>>& pool,
                            std::vector<std::shared_ptr<CHOItemBase>>& added);

    std::weak_ptr<CHOInventory> m_inventory;
    SHOLabelMeasure m_measure;
};

} // namespace Tovik
