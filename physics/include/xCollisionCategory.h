// Collision categories by name, and the rules that decide what a pair of shapes does.
//
// Every shape names a category. For a pair of shapes the two categories decide whether the pair
// is skipped before any geometry is tested (ignore), whether the owners hear about a contact
// (notify), and whether a found contact is dropped after they heard (let go through). A pair
// entry registered for (a, b) replaces a's own flags towards b only; each side is resolved on its
// own. The registry is a singleton made on first use that lives until the process ends.
#pragma once

#include "BriscaExport.h"
#include "xArray.h"

#include <cstdint>
#include <string>

namespace BriscaPHX2D {

class xShape;

class BSC_API xCollisionCategory {
public:
    enum Flag : uint32_t {
        kIgnore = 1u << 0,        // pairs involving it are not tested
        kNotify = 1u << 1,        // the owner of its shape hears about contacts
        kLetGoThrough = 1u << 2,  // contacts are reported but not kept
    };

    xCollisionCategory(const std::string& name, unsigned long flags);
    xCollisionCategory(const xCollisionCategory&) = default;
    xCollisionCategory& operator=(const xCollisionCategory&) = default;
    ~xCollisionCategory() = default;

    std::string categoryID() const { return m_name; }
    uint32_t categoryFlags() const { return m_flags; }
    bool isIgnore() const { return (m_flags & kIgnore) != 0; }
    bool isNotify() const { return (m_flags & kNotify) != 0; }
    bool isLetGoThrough() const { return (m_flags & kLetGoThrough) != 0; }

    // Appends an entry; an existing entry for the same category is not looked for.
    void addPairFlags(int otherCategoryIndex, unsigned long flags);
    // Flags of the first entry for that category, 0 when there is none.
    unsigned long pairFlagsForCategory(int otherCategoryIndex) const;
    int pairCount() const { return m_pairCategories.size(); }

private:
    std::string m_name;
    uint32_t m_flags;
    xArray<int> m_pairCategories;       // index of the other category in the registry
    xArray<unsigned long> m_pairFlags;  // parallel to m_pairCategories
};

class BSC_API xCategoryDispatcher {
public:
    // The registry, created with its built-in categories and pairs on the first call.
    static xCategoryDispatcher* Instance();
    // Null until the registry exists.
    static xCategoryDispatcher* cdp_ptrInstance;

    void init() {}

    // Adds a category unless one of that name exists (which keeps its flags).
    void createCategory(const std::string& name, unsigned long flags);
    // Exact, case-sensitive lookup; null for an unknown name.
    xCollisionCategory* findCategoryByName(const std::string& name) const;
    // Adds (second, flags) to the first category's entries; false, storing nothing, when either
    // name is unknown. The second category is not changed.
    bool registerCategoryPair(const std::string& first, const std::string& second, unsigned long flags);

    // Records what a holds for b and what b holds for a (0 for none or an unknown category).
    void configureFlagsForQuery(const xCollisionCategory* a, const xCollisionCategory* b);
    // Replaces each side's flags by its recorded pair flags when those are not 0.
    void updateFlags(unsigned long& fa, unsigned long& fb) const;
    // Whether the pair of shapes is skipped; true when either shape is null.
    bool shouldIgnore(xShape* a, xShape* b);
    // Whether a contact of the pair is dropped after the owners heard; true when either is null.
    bool shouldLetGoThrough(xShape* a, xShape* b);

    // Both sides' effective flags for a pair of categories (a null category counts as flags 0).
    void resolvePairFlags(const xCollisionCategory* a, const xCollisionCategory* b, unsigned long& fa,
                          unsigned long& fb);

    int categoryCount() const { return m_categories.size(); }
    xCollisionCategory* category(int index) const { return m_categories[index]; }
    int indexOf(const xCollisionCategory* c) const;

private:
    xCategoryDispatcher();
    ~xCategoryDispatcher();  // never called: the registry lives until the process ends
    xCategoryDispatcher(const xCategoryDispatcher&) = delete;
    xCategoryDispatcher& operator=(const xCategoryDispatcher&) = delete;

    uint32_t m_firstQueryFlags = 0;
    uint32_t m_secondQueryFlags = 0;
    xArray<xCollisionCategory*> m_categories;  // creation order; the index is the identity
};

}  // namespace BriscaPHX2D
