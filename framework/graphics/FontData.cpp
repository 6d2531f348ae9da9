/*
 * Runs font descriptor commands and builds a character map, defines and layers with images,
 * metrics and per-character data. The parser hands each command to HandleCommand, which finds it
 * in one table, checks its argument count and lets a FontCommandRun carry it out. Argument faults
 * are collected as flags and reported after the run; that ends the reading, but settings already
 * made stay. Commands take effect in file order, so a layer must be created before others name it
 * and needs its image before its image map. LoadLegacy instead fills one unnamed layer from a
 * glyph strip and a metrics file.
 */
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

// Cuts toward zero, so 127.5 gives 127. Values outside the int range go to its nearest end,
// because converting them directly is undefined behaviour.
int TruncToInt(const double v)
{
    // Only NaN differs from itself; clamp would let it through to the conversion.
    if (!(v == v))
        return 0;
    return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

namespace {

// The cast is unchecked, so the caller must have ruled out a list.
const std::string& TextOf(const DataElement* element) { return static_cast<const SingleDataElement*>(element)->mValue; }

bool NameIs(const std::string& name, const char* command) { return ToUpper(name) == ToUpper(command); }

}  // namespace

// Common start of both descriptor loads; refuses once the font is initialized. The map begins as
// the identity, so characters that SetCharMap does not touch stand for themselves.
bool FontData::PrepareLoad(const FontSources* sources, const std::string& path)
{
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

// True says that a load was carried out, not that it worked: whether the descriptor parsed without
// error is kept in mInitialized.
bool FontData::Load(const FontSources* sources, const std::string& path)
{
    if (!PrepareLoad(sources, path))
        return false;
    mInitialized = ParseDescriptorFile(path);
    return true;
}

// The path is not opened here; it names the source in messages and gives the folder for image
// names.
bool FontData::LoadFromText(const FontSources* sources, const std::string& path, const std::string& text)
{
    if (!PrepareLoad(sources, path))
        return false;
    mInitialized = ParseDescriptorText(text);
    return true;
}

bool FontData::Error(const std::string& message)
{
    DescParser::Error(message);
    if (mSources.showError) {
        std::string text = mFontErrorHeader + message;
        if (!mCurrentLine.empty())
            text += " on Line " + Format("%d:\r\n\r\n", mCurrentLineNum) + mCurrentLine;
        mSources.showError(text);
    }
    return false;
}

// Keys are upper case, so layer names ignore case. The layer stays owned by mFontLayerList.
FontLayer* FontData::FindLayer(const std::string& name) const
{
    const auto it = mFontLayerMap.find(ToUpper(name));
    return it == mFontLayerMap.end() ? nullptr : it->second;
}

// A list gives false without a message, while an unknown name reports one. The layer is null in
// both cases.
bool FontData::GetLayer(const DataElement* element, FontLayer** layer)
{
    *layer = nullptr;
    if (element->mIsList)
        return false;
    *layer = FindLayer(TextOf(element));
    if (!*layer)
        return Error("Undefined Layer");
    return true;
}

// Takes one packed integer or a list of four channels scaled by 255: (1, 0.5, 0, 1) becomes 255,
// 127, 0, 255. On failure the colour is left as it was.
bool FontData::ElementToColor(const DataElement* element, Color* color)
{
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

// Layers are held by unique_ptr, so the raw pointers in the map stay valid while the list grows.
// When a name is taken, the map keeps the earlier layer, and later commands with that name reach
// that one.
FontLayer* FontData::AddLayer(const std::string& name, const FontLayer* copyFrom)
{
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

// One descriptor command being run: its arguments, the layer it names and what was wrong with
// them. Unusable arguments mark the command and are reported once after it ran; what the
// usable ones set stays set.
class FontCommandRun {
public:
    struct Command;

    FontCommandRun(FontData& font, const std::vector<DataElement*>& args) : mFont(font), mArgs(args) {}

    // False when the command stopped with its error reported.
    bool Run(const Command& command);

    // An argument had an unusable type, length or value.
    bool mInvalid = false;
    // Two lists that are matched entry by entry differ in length.
    bool mMismatch = false;

private:
    bool GetInt(const DataElement* element, int* out);
    FontLayer* GetLayer(const DataElement* element);
    bool GetChars(const DataElement* element, std::vector<std::string>* out);
    bool CharOk(const std::string& chars, size_t length);
    bool SameLength(size_t a, size_t b);
    bool GetList(const DataElement* element, size_t count, std::vector<std::vector<int>>* out);
    bool AddLayer(bool copying);
    bool AddTags(std::vector<std::string>& tags);
    bool SetColor(Color& color);
    bool SetCharNumbers(size_t length, const std::function<void(CharData&, const std::string&, int)>& apply);

    bool Define(const Command&);
    bool CreateHorzSpanRectList(const Command&);
    bool SetDefaultPointSize(const Command&);
    bool SetCharMap(const Command&);
    bool CreateLayer(const Command&) { return AddLayer(false); }
    bool CreateLayerFrom(const Command&) { return AddLayer(true); }
    bool LayerRequireTags(const Command&) { return AddTags(mLayer->mRequiredTags); }
    bool LayerExcludeTags(const Command&) { return AddTags(mLayer->mExcludedTags); }
    bool LayerPointRange(const Command&);
    bool LayerSetNumber(const Command& command);
    bool LayerSetImage(const Command&);
    bool LayerSetDrawMode(const Command&);
    bool LayerSetColorMult(const Command&) { return SetColor(mLayer->mColorMult); }
    bool LayerSetColorAdd(const Command&) { return SetColor(mLayer->mColorAdd); }
    bool LayerSetOffset(const Command&);
    bool LayerSetCharWidths(const Command&);
    bool LayerSetCharOrders(const Command&);
    bool LayerSetKerningPairs(const Command&);
    bool LayerSetCharOffsets(const Command&);
    bool LayerSetImageMap(const Command&);

    static const Command kCommands[];
    friend const Command* FindFontCommand(const std::string& name);

    FontData& mFont;
    const std::vector<DataElement*>& mArgs;
    FontLayer* mLayer = nullptr;  // for the commands on a layer, the one their first argument names
};

struct FontCommandRun::Command {
    const char* name;
    int elements;  // the name included
    bool onLayer;  // the first argument names an existing layer
    bool (FontCommandRun::*run)(const Command&);
    int FontLayer::*number;  // the layer's number that LayerSetNumber sets
};

// The count includes the name, so "LayerSetSpacing Main 2" has 3 elements. A row whose method uses
// mLayer needs onLayer set, since the pointer stays null otherwise, and a row running
// LayerSetNumber needs a member in the last column.
const FontCommandRun::Command FontCommandRun::kCommands[] = {
    {"Define", 3, false, &FontCommandRun::Define, nullptr},
    {"CreateHorzSpanRectList", 4, false, &FontCommandRun::CreateHorzSpanRectList, nullptr},
    {"SetDefaultPointSize", 2, false, &FontCommandRun::SetDefaultPointSize, nullptr},
    {"SetCharMap", 3, false, &FontCommandRun::SetCharMap, nullptr},
    {"CreateLayer", 2, false, &FontCommandRun::CreateLayer, nullptr},
    {"CreateLayerFrom", 3, false, &FontCommandRun::CreateLayerFrom, nullptr},
    {"LayerRequireTags", 3, true, &FontCommandRun::LayerRequireTags, nullptr},
    {"LayerExcludeTags", 3, true, &FontCommandRun::LayerExcludeTags, nullptr},
    {"LayerPointRange", 4, true, &FontCommandRun::LayerPointRange, nullptr},
    {"LayerSetPointSize", 3, true, &FontCommandRun::LayerSetNumber, &FontLayer::mPointSize},
    {"LayerSetHeight", 3, true, &FontCommandRun::LayerSetNumber, &FontLayer::mHeight},
    {"LayerSetImage", 3, true, &FontCommandRun::LayerSetImage, nullptr},
    {"LayerSetDrawMode", 3, true, &FontCommandRun::LayerSetDrawMode, nullptr},
    {"LayerSetColorMult", 3, true, &FontCommandRun::LayerSetColorMult, nullptr},
    {"LayerSetColorAdd", 3, true, &FontCommandRun::LayerSetColorAdd, nullptr},
    {"LayerSetAscent", 3, true, &FontCommandRun::LayerSetNumber, &FontLayer::mAscent},
    {"LayerSetAscentPadding", 3, true, &FontCommandRun::LayerSetNumber, &FontLayer::mAscentPadding},
    {"LayerSetLineSpacingOffset", 3, true, &FontCommandRun::LayerSetNumber, &FontLayer::mLineSpacingOffset},
    {"LayerSetOffset", 3, true, &FontCommandRun::LayerSetOffset, nullptr},
    {"LayerSetCharWidths", 4, true, &FontCommandRun::LayerSetCharWidths, nullptr},
    {"LayerSetSpacing", 3, true, &FontCommandRun::LayerSetNumber, &FontLayer::mSpacing},
    {"LayerSetImageMap", 4, true, &FontCommandRun::LayerSetImageMap, nullptr},
    {"LayerSetCharOffsets", 4, true, &FontCommandRun::LayerSetCharOffsets, nullptr},
    {"LayerSetKerningPairs", 4, true, &FontCommandRun::LayerSetKerningPairs, nullptr},
    {"LayerSetBaseOrder", 3, true, &FontCommandRun::LayerSetNumber, &FontLayer::mBaseOrder},
    {"LayerSetCharOrders", 4, true, &FontCommandRun::LayerSetCharOrders, nullptr},
};

const FontCommandRun::Command* FindFontCommand(const std::string& name)
{
    for (const FontCommandRun::Command& command : FontCommandRun::kCommands)
        if (NameIs(name, command.name))
            return &command;
    return nullptr;
}

bool FontCommandRun::Run(const Command& command)
{
    // Returning true leaves the report to HandleCommand: GetLayer has set mInvalid, and a list in
    // place of a name has produced no message yet.
    if (command.onLayer && !(mLayer = GetLayer(mArgs[1])))
        return true;
    return (this->*command.run)(command);
}

// The result reflects the flag, so it is also false when an earlier argument of the same command
// was bad.
bool FontCommandRun::GetInt(const DataElement* element, int* out)
{
    if (element->mIsList || !ParseInt(TextOf(element), *out))
        mInvalid = true;
    return !mInvalid;
}

FontLayer* FontCommandRun::GetLayer(const DataElement* element)
{
    FontLayer* layer = nullptr;
    if (!mFont.GetLayer(element, &layer))
        mInvalid = true;
    return layer;
}

bool FontCommandRun::GetChars(const DataElement* element, std::vector<std::string>* out)
{
    if (!mFont.ElementToStringList(element, out)) {
        mInvalid = true;
        return false;
    }
    return true;
}

// Entries of the wrong length are skipped (and mark the command), the others still apply.
bool FontCommandRun::CharOk(const std::string& chars, size_t length)
{
    if (chars.size() != length)
        mInvalid = true;
    return chars.size() == length;
}

bool FontCommandRun::SameLength(size_t a, size_t b)
{
    if (a != b)
        mMismatch = true;
    return a == b;
}

// Reads a list of number lists, each of which must hold count numbers. A bad entry is stored as an
// empty one, not dropped, so that index i still belongs to character i in the caller.
bool FontCommandRun::GetList(const DataElement* element, size_t count, std::vector<std::vector<int>>* out)
{
    ListDataElement list;
    if (!mFont.ElementToList(element, &list)) {
        mInvalid = true;
        return false;
    }
    for (const DataElement* entry : list.mElementVector) {
        std::vector<int> ints;
        if (!mFont.ElementToIntList(entry, &ints) || ints.size() != count) {
            mInvalid = true;
            ints.clear();  // an empty entry is skipped
        }
        out->push_back(ints);
    }
    return true;
}

bool FontCommandRun::Define(const Command&)
{
    // A name starting with a digit, sign or quote would be taken literally when a list is
    // resolved, so it is refused.
    if (mArgs[1]->mIsList || FontData::IsImmediate(TextOf(mArgs[1]))) {
        mInvalid = true;
        return true;
    }
    DataElement* value = nullptr;
    // The value is fixed now. With A as 1 and B as (A), a new value for A leaves B at (1). A word
    // that names no define is kept as written.
    if (mArgs[2]->mIsList) {
        auto list = std::make_unique<ListDataElement>();
        // GetValues has already reported its error, so the command stops instead of setting a
        // flag.
        if (!mFont.GetValues(static_cast<ListDataElement*>(mArgs[2]), list.get()))
            return false;
        value = list.release();
    } else if (const DataElement* define = mFont.LookupDefine(TextOf(mArgs[2]))) {
        value = define->Duplicate();
    } else {
        value = mArgs[2]->Duplicate();
    }
    // SetDefine takes the value over even when it fails, so nothing is freed here.
    return mFont.SetDefine(TextOf(mArgs[1]), value);
}

// Defines a row of touching rectangles, one for each width, with the top and height of the given
// one. From (10, 0, 12, 20) and widths (5, 7) come (10, 0, 5, 20) and (15, 0, 7, 20).
bool FontCommandRun::CreateHorzSpanRectList(const Command&)
{
    std::vector<int> rect, widths;
    if (mArgs[1]->mIsList || !mFont.ElementToIntList(mArgs[2], &rect) || rect.size() != 4 ||
        !mFont.ElementToIntList(mArgs[3], &widths)) {
        mInvalid = true;
        return true;
    }
    auto list = std::make_unique<ListDataElement>();
    // Summed in 64 bits, as large widths could overflow an int.
    int64_t x = rect[0];
    for (const int w : widths) {
        auto* entry = new ListDataElement();
        list->mElementVector.push_back(entry);
        // Elements hold text, so the numbers are written out here and parsed again on use.
        for (const int64_t v : {x, int64_t(rect[1]), int64_t(w), int64_t(rect[3])})
            entry->mElementVector.push_back(new SingleDataElement(Format("%lld", (long long)v)));
        x += w;
    }
    return mFont.SetDefine(TextOf(mArgs[1]), list.release());
}

bool FontCommandRun::SetDefaultPointSize(const Command&)
{
    GetInt(mArgs[1], &mFont.mDefaultPointSize);
    return true;
}

// Pairs the lists by index: ('a') with ('A') maps a to A. The uint8_t casts keep characters above
// 127 from becoming negative indexes.
bool FontCommandRun::SetCharMap(const Command&)
{
    std::vector<std::string> from, to;
    if (GetChars(mArgs[1], &from) && GetChars(mArgs[2], &to) && SameLength(from.size(), to.size()))
        for (size_t i = 0; i < from.size(); ++i)
            if (CharOk(from[i], 1) && CharOk(to[i], 1))
                mFont.mCharMap[uint8_t(from[i][0])] = uint8_t(to[i][0]);
    return true;
}

// The limit counts mFontLayerList, so layers whose name was already taken count too. Exceeding it
// stops the command with its own error.
bool FontCommandRun::AddLayer(bool copying)
{
    FontLayer* source = nullptr;
    if (mArgs[1]->mIsList)
        mInvalid = true;
    else if (copying && !(source = GetLayer(mArgs[2])))
        mInvalid = true;
    else if (int(mFont.mFontLayerList.size()) >= FontData::kMaxLayers)
        return mFont.Error("Too Many Layers");
    else
        mFont.AddLayer(TextOf(mArgs[1]), source);
    return true;
}

// Tags are appended, so repeated commands add up. A failed conversion leaves named empty and adds
// none.
bool FontCommandRun::AddTags(std::vector<std::string>& tags)
{
    std::vector<std::string> named;
    if (!mFont.ElementToStringList(mArgs[2], &named))
        mInvalid = true;
    for (const std::string& tag : named)
        tags.push_back(ToUpper(tag));
    return true;
}

bool FontCommandRun::LayerPointRange(const Command&)
{
    int minimum = 0, maximum = 0;
    // Both numbers are read before either is stored, so a bad one leaves the old range whole.
    if (GetInt(mArgs[2], &minimum) && GetInt(mArgs[3], &maximum)) {
        mLayer->mMinPointSize = minimum;
        mLayer->mMaxPointSize = maximum;
    }
    return true;
}

// The table row says which int of the layer to write, such as mSpacing for LayerSetSpacing.
bool FontCommandRun::LayerSetNumber(const Command& command)
{
    GetInt(mArgs[2], &(mLayer->*command.number));
    return true;
}

bool FontCommandRun::LayerSetImage(const Command&)
{
    std::string file;
    if (!mFont.ElementToString(mArgs[2], &file)) {
        mInvalid = true;
        return true;
    }
    const std::string path = ResolvePath(file, GetFolderPart(mFont.mSourceFile));
    bool loadedNow = false;
    ImageRef image;
    // Without an image cache the reference stays empty and fails the test below.
    if (mFont.mSources.images)
        image = mFont.mSources.images->Acquire(path, "", &loadedNow);
    if (!image.GetImage())
        return mFont.Error("Failed to Load Image");
    // An image that was already in the cache is shared and left as it is. The cast passes over
    // images of other classes.
    if (loadedNow)
        if (auto* memoryImage = dynamic_cast<MemoryImage*>(image.GetImage()))
            memoryImage->ConvertToPalette();
    // Assigned last, so a failed load keeps the layer's former image.
    mLayer->mImage = image;
    return true;
}

bool FontCommandRun::LayerSetDrawMode(const Command&)
{
    int value = 0;
    if (GetInt(mArgs[2], &value)) {
        if (value == 0 || value == 1)
            mLayer->mDrawMode = value;
        else
            mInvalid = true;
    }
    return true;
}

bool FontCommandRun::SetColor(Color& color)
{
    // Reading into a local keeps the layer's colour when the argument is unusable.
    Color read;
    if (!mFont.ElementToColor(mArgs[2], &read))
        mInvalid = true;
    else
        color = read;
    return true;
}

bool FontCommandRun::LayerSetOffset(const Command&)
{
    std::vector<int> offset;
    if (!mFont.ElementToIntList(mArgs[2], &offset) || offset.size() != 2)
        mInvalid = true;
    else
        mLayer->mOffset = Point(offset[0], offset[1]);
    return true;
}

// Pairs each listed character (or character pair) with its number.
bool FontCommandRun::SetCharNumbers(size_t length, const std::function<void(CharData&, const std::string&, int)>& apply)
{
    // apply gets the data of the entry's first character, the entry and its number. Lists of
    // unequal length set nothing, while one entry of the wrong length is passed over: ('a', 'bc')
    // with (5, 6) and length 1 sets a to 5 and skips bc.
    std::vector<std::string> chars;
    std::vector<int> values;
    if (!GetChars(mArgs[2], &chars) || !mFont.ElementToIntList(mArgs[3], &values))
        mInvalid = true;
    else if (SameLength(chars.size(), values.size()))
        for (size_t i = 0; i < chars.size(); ++i)
            if (CharOk(chars[i], length))
                apply(mLayer->mCharData[uint8_t(chars[i][0])], chars[i], values[i]);
    return true;
}

bool FontCommandRun::LayerSetCharWidths(const Command&)
{
    return SetCharNumbers(1, [](CharData& data, const std::string&, int value) { data.mWidth = value; });
}

bool FontCommandRun::LayerSetCharOrders(const Command&)
{
    return SetCharNumbers(1, [](CharData& data, const std::string&, int value) { data.mOrder = value; });
}

// The number is stored with the pair's first character, indexed by the second. Only its low 8 bits
// are kept, as a signed byte: -2 stays -2, but 300 becomes 44.
bool FontCommandRun::LayerSetKerningPairs(const Command&)
{
    return SetCharNumbers(2, [](CharData& data, const std::string& pair, int value) {
        data.mKerningOffsets[uint8_t(pair[1])] = int8_t(uint8_t(value & 0xFF));
    });
}

// ('a', 'b') with ((1, 2), (3)) sets a and skips b. The default height is not worked out again
// here, so offsets count toward it when they come before LayerSetImageMap.
bool FontCommandRun::LayerSetCharOffsets(const Command&)
{
    std::vector<std::string> chars;
    std::vector<std::vector<int>> offsets;
    if (GetChars(mArgs[2], &chars) && GetList(mArgs[3], 2, &offsets) && SameLength(chars.size(), offsets.size()))
        for (size_t i = 0; i < chars.size(); ++i)
            if (CharOk(chars[i], 1) && !offsets[i].empty())
                mLayer->mCharData[uint8_t(chars[i][0])].mOffset = Point(offsets[i][0], offsets[i][1]);
    return true;
}

bool FontCommandRun::LayerSetImageMap(const Command&)
{
    std::vector<std::string> chars;
    std::vector<std::vector<int>> rects;
    // Whichever of these calls fails has set a flag, so returning true hands the report to
    // HandleCommand.
    if (!GetChars(mArgs[2], &chars) || !GetList(mArgs[3], 4, &rects) || !SameLength(chars.size(), rects.size()))
        return true;
    const Image* const image = mLayer->mImage.GetImage();
    if (!image)
        return mFont.Error("Layer image not set");
    // A rectangle may touch the image's edge: in an image 100 wide, x 90 with width 10 fits and
    // width 11 does not. One outside stops the command, but rectangles assigned before it stay and
    // the default height is not updated.
    for (size_t i = 0; i < chars.size(); ++i) {
        if (!CharOk(chars[i], 1) || rects[i].empty())
            continue;
        const std::vector<int>& r = rects[i];
        // 64-bit sums: the numbers come from the file. A negative extent would also reach
        // outside the image.
        if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || int64_t(r[0]) + r[2] > image->GetWidth() ||
            int64_t(r[1]) + r[3] > image->GetHeight())
            return mFont.Error("Image rectangle out of bounds");
        mLayer->mCharData[uint8_t(chars[i][0])].mImageRect = Rect(r[0], r[1], r[2], r[3]);
    }
    // Covers the whole layer, not just the characters listed here. A rectangle 20 high with a y
    // offset of 3 counts as 23; starting from 0 keeps the result from going negative.
    int64_t height = 0;
    for (const CharData& data : mLayer->mCharData)
        height = std::max(height, int64_t(data.mImageRect.mHeight) + data.mOffset.mY);
    mLayer->mDefaultHeight = int(std::min<int64_t>(height, std::numeric_limits<int>::max()));
    return true;
}

bool FontData::HandleCommand(ListDataElement* command)
{
    // ParseDescriptorLine has made sure that the first element exists and is a word, as TextOf
    // requires.
    const std::vector<DataElement*>& args = command->mElementVector;
    const FontCommandRun::Command* const found = FindFontCommand(TextOf(args[0]));
    if (!found)
        return Error("Unknown Command");
    // Checked before the run, because the command methods index mArgs without testing its size.
    if (int(args.size()) != found->elements)
        return Error("Invalid Number of Parameters");
    FontCommandRun run(*this, args);
    // False means that an error was already reported, so the flags are not turned into a second
    // message.
    if (!run.Run(*found))
        return false;
    // An invalid argument is reported ahead of a mismatch when both flags are set.
    if (run.mInvalid)
        return Error("Invalid Paramater Type");
    if (run.mMismatch)
        return Error("List Size Mismatch");
    return true;
}

// Builds a font from one strip of glyphs and a text file of widths. The unnamed layer added below
// makes a second call on the same object fail, even if the metrics file could not be opened.
bool FontData::LoadLegacy(Image* stripImage, const std::string& metricsPath)
{
    if (mInitialized || !stripImage)
        return false;
    for (int i = 0; i < 256; ++i)
        mCharMap[size_t(i)] = uint8_t(i);
    mSources = FontSources();
    if (FindLayer(""))
        return false;
    FontLayer* const layer = AddLayer("", nullptr);
    layer->mImage.AssignImage(stripImage);
    // The strip's height serves as ascent unless the file supplies one.
    layer->mAscent = stripImage->GetHeight();
    layer->mDefaultHeight = stripImage->GetHeight();

    FILE* const file = plat::OpenStreamForReading(metricsPath, "r");
    if (!file)
        return false;
    mSourceFile = metricsPath;
    int blankWidth = 0, ascent = 0;
    // The file begins with the width of a blank and the ascent, followed by pairs of a character
    // and its width. %1s skips white space, so a blank cannot appear among the pairs and gets its
    // width here.
    if (std::fscanf(file, "%d%d", &blankWidth, &ascent) == 2) {
        layer->mCharData[uint8_t(' ')].mWidth = blankWidth;
        layer->mAscent = ascent;
        int64_t x = 0;
        // Room for one character and the terminating zero that %1s writes.
        char glyph[2] = {};
        int width = 0;
        // A negative width or a strip past the int range is a broken file: the list ends there.
        while (std::fscanf(file, "%1s%d", glyph, &width) == 2 && width >= 0 &&
               x + width <= std::numeric_limits<int>::max()) {
            CharData& data = layer->mCharData[uint8_t(glyph[0])];
            data.mWidth = width;
            // Glyphs lie side by side: widths 5 and 7 give x positions 0 and 5, and the next glyph
            // starts at 12.
            data.mImageRect = Rect(int(x), 0, width, stripImage->GetHeight());
            x += width;
        }
    }
    // Where just one case of a letter has a width, the other is mapped to it: with A in the file
    // but not a, a maps to A. Letters with both cases or neither keep their own mapping.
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
