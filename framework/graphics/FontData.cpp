#include "framework/graphics/FontData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "framework/core/ParseUtils.h"
#include "framework/core/PathUtils.h"
#include "framework/core/TextUtils.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImageCache.h"
#include "platform/FileSystem.h"

namespace Quor {

int TruncToInt(const double v) {
    if (!(v == v))
        return 0;
    return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

namespace {

const std::string& TextOf(const DataElement* element) { return static_cast<const SingleDataElement*>(element)->mValue; }

struct CommandShape {
    const char* name;
    int elements;  // the name included
};

const CommandShape kCommands[] = {
    {"Define", 3},
    {"CreateHorzSpanRectList", 4},
    {"SetDefaultPointSize", 2},
    {"SetCharMap", 3},
    {"CreateLayer", 2},
    {"CreateLayerFrom", 3},
    {"LayerRequireTags", 3},
    {"LayerExcludeTags", 3},
    {"LayerPointRange", 4},
    {"LayerSetPointSize", 3},
    {"LayerSetHeight", 3},
    {"LayerSetImage", 3},
    {"LayerSetDrawMode", 3},
    {"LayerSetColorMult", 3},
    {"LayerSetColorAdd", 3},
    {"LayerSetAscent", 3},
    {"LayerSetAscentPadding", 3},
    {"LayerSetLineSpacingOffset", 3},
    {"LayerSetOffset", 3},
    {"LayerSetCharWidths", 4},
    {"LayerSetSpacing", 3},
    {"LayerSetImageMap", 4},
    {"LayerSetCharOffsets", 4},
    {"LayerSetKerningPairs", 4},
    {"LayerSetBaseOrder", 3},
    {"LayerSetCharOrders", 4},
};

bool NameIs(const std::string& name, const char* command) {
    return ToUpper(name) == ToUpper(command);
}

}  // namespace

bool FontData::PrepareLoad(const FontSources* sources, const std::string& path) {
    if (mInitialized)
        return false;
    for (int i = 0; i < 256; ++i)
        mCharMap[size_t(i)] = uint8_t(i);
    mSources = sources ? *sources : FontSources();
    mCurrentLine.clear();
    mFontErrorHeader = "Font Descriptor Error in " + path + "\r\n";
    mSourceFile = path;
    return true;
}

bool FontData::Load(const FontSources* sources, const std::string& path) {
    if (!PrepareLoad(sources, path))
        return false;
    mInitialized = ParseDescriptorFile(path);
    return true;
}

bool FontData::LoadFromText(const FontSources* sources, const std::string& path, const std::string& text) {
    if (!PrepareLoad(sources, path))
        return false;
    mInitialized = ParseDescriptorText(text);
    return true;
}

bool FontData::Error(const std::string& message) {
    DescParser::Error(message);
    if (mSources.showError) {
        std::string text = mFontErrorHeader + message;
        if (!mCurrentLine.empty())
            text += " on Line " + Format("%d:\r\n\r\n", mCurrentLineNum) + mCurrentLine;
        mSources.showError(text);
    }
    return false;
}

FontLayer* FontData::FindLayer(const std::string& name) const {
    const auto it = mFontLayerMap.find(ToUpper(name));
    return it == mFontLayerMap.end() ? nullptr : it->second;
}

bool FontData::GetLayer(const DataElement* element, FontLayer** layer) {
    *layer = nullptr;
    if (element->mIsList)
        return false;
    *layer = FindLayer(TextOf(element));
    if (!*layer)
        return Error("Undefined Layer");
    return true;
}

bool FontData::ElementToColor(const DataElement* element, Color* color) {
    if (!element->mIsList) {
        int packed;
        if (!ParseInt(TextOf(element), packed))
            return false;
        *color = Color(packed);
        return true;
    }
    std::vector<double> channels;
    if (!ElementToDoubleList(element, &channels) || channels.size() != 4)
        return false;
    *color = Color(TruncToInt(channels[0] * 255), TruncToInt(channels[1] * 255), TruncToInt(channels[2] * 255),
                   TruncToInt(channels[3] * 255));
    return true;
}

FontLayer* FontData::AddLayer(const std::string& name, const FontLayer* copyFrom) {
    mFontLayerList.push_back(copyFrom ? std::make_unique<FontLayer>(*copyFrom) : std::make_unique<FontLayer>(this));
    FontLayer* const layer = mFontLayerList.back().get();
    layer->mFontData = this;
    const std::string key = ToUpper(name);
    if (mFontLayerMap.count(key))
        Error("Layer Already Exists");  // reported, yet the layer still takes part in selection
    else
        mFontLayerMap[key] = layer;
    return layer;
}

bool FontData::HandleCommand(ListDataElement* command) {
    const std::vector<DataElement*>& args = command->mElementVector;
    const std::string& name = TextOf(args[0]);
    const CommandShape* shape = nullptr;
    for (const CommandShape& candidate : kCommands)
        if (NameIs(name, candidate.name))
            shape = &candidate;
    if (!shape)
        return Error("Unknown Command");
    if (int(args.size()) != shape->elements)
        return Error("Invalid Number of Parameters");

    bool invalid = false, mismatch = false;
    const auto getInt = [&](const DataElement* e, int* out) {
        if (e->mIsList || !ParseInt(TextOf(e), *out))
            invalid = true;
        return !invalid;
    };
    const auto getLayer = [&](const DataElement* e) {
        FontLayer* layer = nullptr;
        if (!GetLayer(e, &layer))
            invalid = true;
        return layer;
    };
    const auto getChars = [&](const DataElement* e, std::vector<std::string>* out) {
        if (!ElementToStringList(e, out)) {
            invalid = true;
            return false;
        }
        return true;
    };
    // Entries of the wrong length are skipped (and mark the command), the others still apply.
    const auto charOk = [&](const std::string& s, size_t length) {
        if (s.size() != length)
            invalid = true;
        return s.size() == length;
    };
    const auto sameLength = [&](size_t a, size_t b) {
        if (a != b)
            mismatch = true;
        return a == b;
    };
    const auto getList = [&](const DataElement* e, size_t count, std::vector<std::vector<int>>* out) {
        ListDataElement list;
        if (!ElementToList(e, &list)) {
            invalid = true;
            return false;
        }
        for (const DataElement* entry : list.mElementVector) {
            std::vector<int> ints;
            if (!ElementToIntList(entry, &ints) || ints.size() != count) {
                invalid = true;
                ints.clear();  // an empty entry is skipped
            }
            out->push_back(ints);
        }
        return true;
    };
    const auto c0 = [](const std::string& s) { return uint8_t(s[0]); };

    const std::string cmd = shape->name;
    if (cmd == "Define") {
        if (args[1]->mIsList || IsImmediate(TextOf(args[1]))) {
            invalid = true;
        } else {
            DataElement* value = nullptr;
            if (args[2]->mIsList) {
                auto list = std::make_unique<ListDataElement>();
                if (!GetValues(static_cast<ListDataElement*>(args[2]), list.get()))
                    return false;
                value = list.release();
            } else if (const DataElement* define = LookupDefine(TextOf(args[2]))) {
                value = define->Duplicate();
            } else {
                value = args[2]->Duplicate();
            }
            if (!SetDefine(TextOf(args[1]), value))
                return false;
        }
    } else if (cmd == "CreateHorzSpanRectList") {
        std::vector<int> rect, widths;
        if (args[1]->mIsList || !ElementToIntList(args[2], &rect) || rect.size() != 4 ||
            !ElementToIntList(args[3], &widths)) {
            invalid = true;
        } else {
            auto list = std::make_unique<ListDataElement>();
            int64_t x = rect[0];
            for (const int w : widths) {
                auto* entry = new ListDataElement();
                list->mElementVector.push_back(entry);
                for (const int64_t v : {x, int64_t(rect[1]), int64_t(w), int64_t(rect[3])})
                    entry->mElementVector.push_back(new SingleDataElement(Format("%lld", (long long)v)));
                x += w;
            }
            if (!SetDefine(TextOf(args[1]), list.release()))
                return false;
        }
    } else if (cmd == "SetDefaultPointSize") {
        getInt(args[1], &mDefaultPointSize);
    } else if (cmd == "SetCharMap") {
        std::vector<std::string> from, to;
        if (getChars(args[1], &from) && getChars(args[2], &to) && sameLength(from.size(), to.size()))
            for (size_t i = 0; i < from.size(); ++i)
                if (charOk(from[i], 1) && charOk(to[i], 1))
                    mCharMap[c0(from[i])] = c0(to[i]);
    } else if (cmd == "CreateLayer" || cmd == "CreateLayerFrom") {
        FontLayer* source = nullptr;
        if (args[1]->mIsList)
            invalid = true;
        else if (cmd == "CreateLayerFrom" && !(source = getLayer(args[2])))
            invalid = true;
        else if (int(mFontLayerList.size()) >= kMaxLayers)
            return Error("Too Many Layers");
        else
            AddLayer(TextOf(args[1]), source);
    } else if (FontLayer* const layer = getLayer(args[1])) {
        int value = 0;
        if (cmd == "LayerRequireTags" || cmd == "LayerExcludeTags") {
            std::vector<std::string> tags;
            if (!ElementToStringList(args[2], &tags))
                invalid = true;
            auto& target = cmd == "LayerRequireTags" ? layer->mRequiredTags : layer->mExcludedTags;
            for (const std::string& tag : tags)
                target.push_back(ToUpper(tag));
        } else if (cmd == "LayerPointRange") {
            int minimum = 0, maximum = 0;
            if (getInt(args[2], &minimum) && getInt(args[3], &maximum)) {
                layer->mMinPointSize = minimum;
                layer->mMaxPointSize = maximum;
            }
        } else if (cmd == "LayerSetPointSize") {
            getInt(args[2], &layer->mPointSize);
        } else if (cmd == "LayerSetHeight") {
            getInt(args[2], &layer->mHeight);
        } else if (cmd == "LayerSetImage") {
            std::string file;
            if (!ElementToString(args[2], &file)) {
                invalid = true;
            } else {
                const std::string path = ResolvePath(file, GetFolderPart(mSourceFile));
                bool loadedNow = false;
                ImageRef image;
                if (mSources.images)
                    image = mSources.images->Acquire(path, "", &loadedNow);
                if (!image.GetImage())
                    return Error("Failed to Load Image");
                if (loadedNow)
                    if (auto* memoryImage = dynamic_cast<MemoryImage*>(image.GetImage()))
                        memoryImage->ConvertToPalette();
                layer->mImage = image;
            }
        } else if (cmd == "LayerSetDrawMode") {
            if (getInt(args[2], &value)) {
                if (value == 0 || value == 1)
                    layer->mDrawMode = value;
                else
                    invalid = true;
            }
        } else if (cmd == "LayerSetColorMult" || cmd == "LayerSetColorAdd") {
            Color color;
            if (!ElementToColor(args[2], &color))
                invalid = true;
            else
                (cmd == "LayerSetColorMult" ? layer->mColorMult : layer->mColorAdd) = color;
        } else if (cmd == "LayerSetAscent") {
            getInt(args[2], &layer->mAscent);
        } else if (cmd == "LayerSetAscentPadding") {
            getInt(args[2], &layer->mAscentPadding);
        } else if (cmd == "LayerSetLineSpacingOffset") {
            getInt(args[2], &layer->mLineSpacingOffset);
        } else if (cmd == "LayerSetSpacing") {
            getInt(args[2], &layer->mSpacing);
        } else if (cmd == "LayerSetBaseOrder") {
            getInt(args[2], &layer->mBaseOrder);
        } else if (cmd == "LayerSetOffset") {
            std::vector<int> offset;
            if (!ElementToIntList(args[2], &offset) || offset.size() != 2)
                invalid = true;
            else
                layer->mOffset = Point(offset[0], offset[1]);
        } else if (cmd == "LayerSetCharWidths" || cmd == "LayerSetCharOrders" || cmd == "LayerSetKerningPairs") {
            const size_t length = cmd == "LayerSetKerningPairs" ? 2 : 1;
            std::vector<std::string> chars;
            std::vector<int> values;
            if (!getChars(args[2], &chars) || !ElementToIntList(args[3], &values))
                invalid = true;
            else if (sameLength(chars.size(), values.size()))
                for (size_t i = 0; i < chars.size(); ++i) {
                    if (!charOk(chars[i], length))
                        continue;
                    CharData& data = layer->mCharData[c0(chars[i])];
                    if (cmd == "LayerSetCharWidths")
                        data.mWidth = values[i];
                    else if (cmd == "LayerSetCharOrders")
                        data.mOrder = values[i];
                    else
                        data.mKerningOffsets[uint8_t(chars[i][1])] = int8_t(uint8_t(values[i] & 0xFF));
                }
        } else if (cmd == "LayerSetCharOffsets") {
            std::vector<std::string> chars;
            std::vector<std::vector<int>> offsets;
            if (getChars(args[2], &chars) && getList(args[3], 2, &offsets) &&
                sameLength(chars.size(), offsets.size()))
                for (size_t i = 0; i < chars.size(); ++i)
                    if (charOk(chars[i], 1) && !offsets[i].empty())
                        layer->mCharData[c0(chars[i])].mOffset = Point(offsets[i][0], offsets[i][1]);
        } else if (cmd == "LayerSetImageMap") {
            std::vector<std::string> chars;
            std::vector<std::vector<int>> rects;
            if (getChars(args[2], &chars) && getList(args[3], 4, &rects) &&
                sameLength(chars.size(), rects.size())) {
                const Image* const image = layer->mImage.GetImage();
                if (!image)
                    return Error("Layer image not set");
                for (size_t i = 0; i < chars.size(); ++i) {
                    if (!charOk(chars[i], 1) || rects[i].empty())
                        continue;
                    const std::vector<int>& r = rects[i];
                    // 64-bit sums: the numbers come from the file. A negative extent would
                    // also reach outside the image.
                    if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || int64_t(r[0]) + r[2] > image->GetWidth() ||
                        int64_t(r[1]) + r[3] > image->GetHeight())
                        return Error("Image rectangle out of bounds");
                    layer->mCharData[c0(chars[i])].mImageRect = Rect(r[0], r[1], r[2], r[3]);
                }
                int64_t height = 0;
                for (const CharData& data : layer->mCharData)
                    height = std::max(height, int64_t(data.mImageRect.mHeight) + data.mOffset.mY);
                layer->mDefaultHeight = int(std::min<int64_t>(height, std::numeric_limits<int>::max()));
            }
        }
    } else {
        invalid = true;
    }
    if (invalid)
        return Error("Invalid Paramater Type");
    if (mismatch)
        return Error("List Size Mismatch");
    return true;
}

bool FontData::LoadLegacy(Image* stripImage, const std::string& metricsPath) {
    if (mInitialized || !stripImage)
        return false;
    for (int i = 0; i < 256; ++i)
        mCharMap[size_t(i)] = uint8_t(i);
    mSources = FontSources();
    if (FindLayer(""))
        return false;
    FontLayer* const layer = AddLayer("", nullptr);
    layer->mImage.AssignImage(stripImage);
    layer->mAscent = stripImage->GetHeight();
    layer->mDefaultHeight = stripImage->GetHeight();

    FILE* const file = std::fopen(plat::FindExistingPath(metricsPath).c_str(), "r");
    if (!file)
        return false;
    mSourceFile = metricsPath;
    int blankWidth = 0, ascent = 0;
    if (std::fscanf(file, "%d%d", &blankWidth, &ascent) == 2) {
        layer->mCharData[uint8_t(' ')].mWidth = blankWidth;
        layer->mAscent = ascent;
        int64_t x = 0;
        char glyph[2] = {};
        int width = 0;
        // A negative width or a strip past the int range is a broken file: the list ends there.
        while (std::fscanf(file, "%1s%d", glyph, &width) == 2 && width >= 0 &&
               x + width <= std::numeric_limits<int>::max()) {
            CharData& data = layer->mCharData[uint8_t(glyph[0])];
            data.mWidth = width;
            data.mImageRect = Rect(int(x), 0, width, stripImage->GetHeight());
            x += width;
        }
    }
    for (char upper = 'A'; upper <= 'Z'; ++upper) {
        const char lower = char(upper - 'A' + 'a');
        CharData* const chars = layer->mCharData.data();
        if (chars[uint8_t(upper)].mWidth == 0 && chars[uint8_t(lower)].mWidth != 0)
            mCharMap[uint8_t(upper)] = uint8_t(lower);
        else if (chars[uint8_t(lower)].mWidth == 0 && chars[uint8_t(upper)].mWidth != 0)
            mCharMap[uint8_t(lower)] = uint8_t(upper);
    }
    mInitialized = true;
    std::fclose(file);
    return true;
}

}  // namespace Quor
