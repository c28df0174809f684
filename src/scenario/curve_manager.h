// The curve manager: the process-wide owner of the curve packs (".curves" files of curve records); it
// loads them at start-up, finds curves by name, creates and removes curves and writes packs back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class ICurve;
class IStreamReader;
class IStreamWriter;

class ICurveManager {
public:
    virtual ~ICurveManager() = default;
    // Type 1 (Catmull-Rom spline) only; any other type gives empty.
    virtual std::shared_ptr<ICurve> CreateCurve(const std::string& packName, const std::string& curveName,
                                                int type) = 0;
    virtual void LoadAll() = 0;
    virtual void SavePack(const std::string& packName) = 0;
    virtual void SaveAll() = 0;
    virtual std::shared_ptr<ICurve> GetCurve(unsigned index) = 0;
    // The first curve of that name, ignoring ASCII case, in pack order and then curve order.
    virtual std::shared_ptr<ICurve> FindCurve(const std::string& name) = 0;
    virtual unsigned GetCurveCount() = 0;
    // Reads one curve record; empty for a record of another type (skipped by its size) or a damaged one.
    virtual std::shared_ptr<ICurve> ReadCurve(IStreamReader& stream, const std::string& packName) = 0;
    virtual void RemoveCurve(const std::string& name) = 0;
};

// What the manager needs of the engine; the engine core fills it from its file system and configuration.
struct SCurveManagerServices {
    // Opens a file for reading (a file inside a data pack read whole into memory); empty when it cannot.
    std::function<std::shared_ptr<IStreamReader>(const std::string& name)> openFile;
    // Opens a file for writing under a base folder, without flags.
    std::function<std::shared_ptr<IStreamWriter>(const std::string& name, const std::string& folder)>
        openForWrite;
    // A configuration string; false when the key is missing.
    std::function<bool(const std::string& key, std::string& out)> getConfigString;
};

class CCurveManager : public ICurveManager {
public:
    struct SPack {
        std::string name;
        std::vector<std::shared_ptr<ICurve>> curves;
    };

    CCurveManager();
    ~CCurveManager() override;
    CCurveManager(const CCurveManager&) = delete;
    CCurveManager& operator=(const CCurveManager&) = delete;

    // The manager singleton; only a weak reference is kept, so a call when none is alive makes a new,
    // empty one. The engine core holds the strong reference.
    static std::shared_ptr<CCurveManager> GetInstance();

    void SetServices(SCurveManagerServices services) { m_Services = std::move(services); }

    std::shared_ptr<ICurve> CreateCurve(const std::string& packName, const std::string& curveName,
                                        int type) override;
    void LoadAll() override;
    void SavePack(const std::string& packName) override;
    void SaveAll() override;
    std::shared_ptr<ICurve> GetCurve(unsigned index) override;
    std::shared_ptr<ICurve> FindCurve(const std::string& name) override;
    unsigned GetCurveCount() override;
    std::shared_ptr<ICurve> ReadCurve(IStreamReader& stream, const std::string& packName) override;
    void RemoveCurve(const std::string& name) override;

    // The index of the first pack of exactly that name; an empty pack of that name is appended when none.
    unsigned FindOrAddPack(const std::string& name);
    // Reads one pack file. A damaged file adds no curve and no pack, and logs an error.
    void LoadPack(const std::string& fileName);

    const std::vector<SPack>& GetPacks() const { return m_Packs; }

private:
    std::vector<SPack> m_Packs;
    SCurveManagerServices m_Services;
};

} // namespace Tovik
