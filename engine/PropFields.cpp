// The field types of property databases: values in objects, text forms and ini forms.
// Sections: shared helpers; base; fixed-size values; int; float and angle; string; bool; switch;
// VECTOR3 and COLOR3F; COLOR4B; void; separator and command.
#include "engine/PropFields.h"

#include "engine/IniFile.h"
#include "engine/NumText.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

// ---- shared helpers ----

namespace {

// Values are copied byte-wise: a field need not be aligned for its type in the object.
template <typename T>
void Store(void* object, intptr_t offset, const T& value) {
    // Writes sizeof(T) bytes at object + offset. The field must have that many bytes there, since
    // nothing here checks the object's size.
    std::memcpy(static_cast<char*>(object) + offset, &value, sizeof value);
}
template <typename T>
T Load(const void* object, intptr_t offset) {
    T value;
    // memcpy keeps the read legal wherever the field sits. The bytes are taken exactly as stored.
    std::memcpy(&value, static_cast<const char*>(object) + offset, sizeof value);
    return value;
}

// The field's address as a char pointer. It serves as the buffer of a string field and as the
// source or target of raw byte copies.
char* Text(void* object, intptr_t offset) {
    return static_cast<char*>(object) + offset;
}
const char* Text(const void* object, intptr_t offset) {
    return static_cast<const char*>(object) + offset;
}

// Returns 0 without writing when there is no buffer or it has no room. Otherwise snprintf copies
// the text, cutting it to outSize - 1 characters and always terminating it, and the call returns
// 1.
int Print(char* out, size_t outSize, const char* text) {
    if (!out || outSize == 0) return 0;
    std::snprintf(out, outSize, "%s", text);
    return 1;
}

// The value of the field's one key; false when the key is missing.
bool ReadKey(const char* key, char* value, size_t size) {
    // IniFindKey signals a found key by returning 0. Any other result counts as missing.
    return IniFindKey(key, value, size) == 0;
}

// The ini form of the one-key types: "name" = the text form; a missing key gives the default.
bool ReadOneKey(PropField* f, void* object) {
    // A missing key sets the default and reports false. A present key returns whatever the field's
    // FromText returns.
    char value[INI_VALUE_MAX + 1];
    if (!ReadKey(f->name, value, sizeof value)) {
        f->SetDefault(object);
        return false;
    }
    return f->FromText(object, value);
}

bool WriteOneKey(const PropField* f, const void* object, const char* section) {
    // The text form goes through a buffer of INI_VALUE_MAX + 1 bytes, so a longer ToText result is
    // cut before it is written.
    char value[INI_VALUE_MAX + 1];
    f->ToText(object, value, sizeof value);
    IniProfileWriteString(section, f->name, value);
    return true;
}

void KeyName(char* out, size_t size, const char* name, const char* suffix) {
    // Joins name and suffix, so "pos" and ".x" give "pos.x". The result is cut to size when it is
    // too long.
    std::snprintf(out, size, "%s%s", name, suffix);
}

// A fraction of 255, rounded to the nearest byte so that what we write reads back as the same
// byte, and clamped: values above 1.0 and below 0 stay within the channel.
uint32_t FractionToByte(double f) {
    if (!(f > 0.0)) return 0; // negative and NaN
    // Adding 0.5 before floor rounds to nearest. For example, 0.5 gives floor(128.0) = 128 and 0.2
    // gives floor(51.5) = 51, while 1.2 gives 306, which the next line clamps to 255.
    double v = std::floor(f * 255.0 + 0.5);
    return v >= 255.0 ? 255u : (uint32_t)v;
}

uint32_t IntToByte(int v) {
    // Clamps to one byte: 300 gives 255 and -5 gives 0.
    return v < 0 ? 0u : v > 255 ? 255u : (uint32_t)v;
}

} // namespace

// ---- base ----

PropField::PropField(const char* fieldName, intptr_t fieldOffset, uint32_t fieldType,
                     uint32_t fieldFlags)
    : offset(fieldOffset), type(fieldType), flags(fieldFlags) {
    // A null name becomes empty, and a name longer than the buffer is cut.
    std::snprintf(name, sizeof name, "%s", fieldName ? fieldName : "");
}

// The base type's accessors do nothing. A field only answers the getters and setters its own type
// overrides, and the getters leave *out unchanged here.
void PropField::SetPtr(void*, const void*) {}
void PropField::SetFloat(void*, float) {}
void PropField::SetBool(void*, uint8_t) {}
void PropField::SetInt(void*, int) {}
void PropField::GetPtr(const void*, intptr_t*) const {}
void PropField::GetFloat(const void*, float*) const {}
void PropField::GetBool(const void*, uint8_t*) const {}
void PropField::GetInt(const void*, int*) const {}
void PropField::SetRangeInt(int, int, int) {}
void PropField::SetRangeFloat(float, float, float) {}
const char* PropField::TypeName() const {
    return "Error";
}
int PropField::Size(const void*) const {
    return 0;
}
// The base type returns 0 after writing an empty string. The types with a value return 1 from
// Print.
int PropField::ToText(const void*, char* out, size_t outSize) const {
    Print(out, outSize, "");
    return 0;
}
bool PropField::FromText(void*, const char*) {
    return false;
}
void PropField::SetDefault(void*) {}
bool PropField::WriteIni(const void*, const char*) const {
    return false;
}
bool PropField::ReadIni(void*) {
    return false;
}
int PropField::CopyOut(const void*, void*) const {
    return 0;
}
int PropField::CopyIn(void*, const void*) {
    return 0;
}
int PropField::Reserved(intptr_t) {
    return 0;
}

// ---- fixed-size values ----

PropFieldValue::PropFieldValue(const char* n, intptr_t o, uint32_t t, uint32_t f, int size)
    : PropField(n, o, t, f), bytes(size) {}
bool PropFieldValue::WriteIni(const void* object, const char* section) const {
    return WriteOneKey(this, object, section);
}
bool PropFieldValue::ReadIni(void* object) {
    return ReadOneKey(this, object);
}
int PropFieldValue::CopyOut(const void* object, void* dst) const {
    // A raw copy of the field's fixed width, 4, 1, 12 or the size of intptr_t. It returns that
    // count, and dst must have room for it.
    std::memcpy(dst, Text(object, offset), (size_t)bytes);
    return bytes;
}
int PropFieldValue::CopyIn(void* object, const void* src) {
    std::memcpy(Text(object, offset), src, (size_t)bytes);
    return bytes;
}

// ---- int ----

PropFieldInt::PropFieldInt(const char* n, intptr_t o, int d, uint32_t f)
    : PropFieldValue(n, o, PROP_INT, f, 4), def(d) {}
void PropFieldInt::SetInt(void* object, int value) {
    Store(object, offset, (int32_t)value);
}
void PropFieldInt::GetInt(const void* object, int* out) const {
    if (out) *out = Load<int32_t>(object, offset);
}
// The range is only stored. Nothing in this file clamps values to it.
void PropFieldInt::SetRangeInt(int lo, int hi, int s) {
    min = lo;
    max = hi;
    step = s;
}
int PropFieldInt::ToText(const void* object, char* out, size_t outSize) const {
    // Sixteen bytes hold any 32-bit "%d", which is at most 11 characters plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", Load<int32_t>(object, offset));
    return Print(out, outSize, text);
}
bool PropFieldInt::FromText(void* object, const char* text) {
    // A null text is parsed as empty. The parse result is stored as 32 bits whatever it is, so
    // this always reports true.
    Store(object, offset, (int32_t)IniTextToInt(text ? text : ""));
    return true;
}
void PropFieldInt::SetDefault(void* object) {
    Store(object, offset, (int32_t)def);
}

// ---- float and angle ----

PropFieldFloat::PropFieldFloat(const char* n, intptr_t o, float d, uint32_t f, uint32_t t)
    : PropFieldValue(n, o, t, f, 4), def(d) {}
void PropFieldFloat::SetFloat(void* object, float value) {
    Store(object, offset, value);
}
void PropFieldFloat::GetFloat(const void* object, float* out) const {
    if (out) *out = Load<float>(object, offset);
}
void PropFieldFloat::SetRangeFloat(float lo, float hi, float s) {
    min = lo;
    max = hi;
    step = s;
}
int PropFieldFloat::ToText(const void* object, char* out, size_t outSize) const {
    // The float is formatted straight into out. The call returns 1 only when there is a buffer.
    if (!out || outSize == 0) return 0;
    FloatToText(Load<float>(object, offset), out, outSize);
    return 1;
}
bool PropFieldFloat::FromText(void* object, const char* text) {
    Store(object, offset, TextToFloat(text ? text : ""));
    return true;
}
void PropFieldFloat::SetDefault(void* object) {
    Store(object, offset, def);
}

// ---- string ----

PropFieldString::PropFieldString(const char* n, intptr_t o, const char* d, int maxLen, uint32_t f)
    : PropField(n, o, PROP_STRING, f), def(d ? d : ""), maxLength(maxLen < 0 ? 0 : maxLen) {}

void PropFieldString::SetPtr(void* object, const void* pointer) {
    FromText(object, static_cast<const char*>(pointer));
}
int PropFieldString::Size(const void* object) const {
    // Counts up to maxLength characters plus one for the terminator. For example, "abc" with
    // maxLength 8 gives 4, and a field with no terminator gives maxLength + 1.
    return (int)strnlen(Text(object, offset), (size_t)maxLength) + 1;
}
int PropFieldString::ToText(const void* object, char* out, size_t outSize) const {
    if (!out || outSize == 0) return 0;
    const char* s = Text(object, offset);
    // The precision bounds the read to maxLength, so the read stops within the field even when the
    // field holds no terminator.
    std::snprintf(out, outSize, "%.*s", (int)strnlen(s, (size_t)maxLength), s);
    return 1;
}
// At most maxLength characters, the rest of the buffer zero: always terminated.
bool PropFieldString::FromText(void* object, const char* text) {
    if (!text) text = "";
    size_t n = strnlen(text, (size_t)maxLength);
    char* dst = Text(object, offset);
    // memmove is used because the source may overlap the field, for example text taken from the
    // field itself.
    std::memmove(dst, text, n);
    // Zeroes from the end of the copied text through byte maxLength. For example, "hi" with
    // maxLength 4 leaves h, i, 0, 0, 0.
    std::memset(dst + n, 0, (size_t)maxLength + 1 - n);
    return true;
}
void PropFieldString::SetDefault(void* object) {
    FromText(object, def.c_str());
}
bool PropFieldString::WriteIni(const void* object, const char* section) const {
    return WriteOneKey(this, object, section);
}
bool PropFieldString::ReadIni(void* object) {
    return ReadOneKey(this, object);
}
int PropFieldString::CopyOut(const void* object, void* dst) const {
    int size = Size(object);
    // Copies Size - 1 characters and then writes the terminator itself, so dst always ends in 0
    // and must hold Size bytes.
    std::memcpy(dst, Text(object, offset), (size_t)size - 1);
    static_cast<char*>(dst)[size - 1] = 0;
    return size;
}
int PropFieldString::CopyIn(void* object, const void* src) {
    const char* text = static_cast<const char*>(src);
    FromText(object, text);
    // Returns the length of the whole source plus one, even when FromText kept fewer characters.
    // This is how much of src was consumed.
    return (int)std::strlen(text) + 1;
}

// ---- bool ----

PropFieldBool::PropFieldBool(const char* n, intptr_t o, uint8_t d, uint32_t f)
    : PropFieldValue(n, o, PROP_BOOL, f, 1), def(d) {}
void PropFieldBool::SetBool(void* object, uint8_t value) {
    Store(object, offset, value);
}
void PropFieldBool::GetBool(const void* object, uint8_t* out) const {
    if (out) *out = Load<uint8_t>(object, offset);
}
int PropFieldBool::ToText(const void* object, char* out, size_t outSize) const {
    // The text form is "TRUE" for any non-zero byte and "FALSE" for zero.
    return Print(out, outSize, Load<uint8_t>(object, offset) ? "TRUE" : "FALSE");
}
bool PropFieldBool::FromText(void* object, const char* text) {
    Store(object, offset, (uint8_t)(TextToBool(text) ? 1 : 0));
    return true;
}
void PropFieldBool::SetDefault(void* object) {
    Store(object, offset, def);
}

// ---- switch ----

PropFieldSwitch::PropFieldSwitch(const char* n, intptr_t o, int32_t d, uint32_t f)
    : PropFieldValue(n, o, PROP_SWITCH, f, 4), def(d ? 1 : 0) {}
void PropFieldSwitch::SetBool(void* object, uint8_t value) {
    Store(object, offset, (int32_t)(value ? 1 : 0));
}
void PropFieldSwitch::GetBool(const void* object, uint8_t* out) const {
    // Any non-zero stored value reads back as 1, even one written by a raw CopyIn.
    if (out) *out = Load<int32_t>(object, offset) ? 1 : 0;
}
void PropFieldSwitch::SetInt(void* object, int value) {
    Store(object, offset, (int32_t)(value ? 1 : 0));
}
void PropFieldSwitch::GetInt(const void* object, int* out) const {
    if (out) *out = Load<int32_t>(object, offset) ? 1 : 0;
}
int PropFieldSwitch::ToText(const void* object, char* out, size_t outSize) const {
    // The text form is "1" or "0", unlike the bool type's TRUE or FALSE.
    return Print(out, outSize, Load<int32_t>(object, offset) ? "1" : "0");
}
bool PropFieldSwitch::FromText(void* object, const char* text) {
    Store(object, offset, (int32_t)(TextToBool(text) ? 1 : 0));
    return true;
}
void PropFieldSwitch::SetDefault(void* object) {
    Store(object, offset, def);
}

// ---- VECTOR3 and COLOR3F ----

namespace {
const char* const* Float3Keys(uint32_t type) {
    static const char* const kVector[3] = {".x", ".y", ".z"};
    static const char* const kColor[3] = {".r", ".g", ".b"};
    // Any type other than PROP_VECTOR3 gets the colour suffixes.
    return type == PROP_VECTOR3 ? kVector : kColor;
}
} // namespace

PropFieldFloat3::PropFieldFloat3(const char* n, intptr_t o, float a, float b, float c, uint32_t f,
                                 uint32_t t)
    : PropFieldValue(n, o, t, f, 12), def{a, b, c} {}

void PropFieldFloat3::Set3(void* object, float a, float b, float c) const {
    const float v[3] = {a, b, c};
    Store(object, offset, v);
}
int PropFieldFloat3::ToText(const void* object, char* out, size_t outSize) const {
    if (!out || outSize == 0) return 0;
    float v[3];
    // The three floats are copied out in one step, because the field may not be aligned for float.
    std::memcpy(v, Text(object, offset), sizeof v);
    char parts[3][64];
    for (int i = 0; i < 3; ++i)
        FloatToTextF(v[i], parts[i], sizeof parts[i]);
    std::snprintf(out, outSize, "%s %s %s", parts[0], parts[1], parts[2]);
    return 1;
}
bool PropFieldFloat3::FromText(void* object, const char* text) {
    float v[3] = {0.0f, 0.0f, 0.0f};
    char copy[INI_VALUE_MAX + 1];
    // strtok_r writes into its buffer, so a copy is split instead of the text. Text longer than
    // INI_VALUE_MAX is cut first.
    std::snprintf(copy, sizeof copy, "%s", text ? text : "");
    char* save = nullptr;
    char* word = strtok_r(copy, " \t\r\n", &save);
    // Takes up to three words split on spaces, tabs or line ends. Missing words leave 0 and extra
    // words are ignored, so "1 2" gives 1, 2, 0.
    for (int i = 0; i < 3 && word; ++i, word = strtok_r(nullptr, " \t\r\n", &save))
        v[i] = TextToFloat(word);
    Store(object, offset, v);
    return true;
}
void PropFieldFloat3::SetDefault(void* object) {
    Store(object, offset, def);
}
bool PropFieldFloat3::WriteIni(const void* object, const char* section) const {
    float v[3];
    std::memcpy(v, Text(object, offset), sizeof v);
    const char* const* keys = Float3Keys(type);
    // Room for the name, a two-character suffix and the terminator.
    char key[NAME_LEN_MAX + 4];
    for (int i = 0; i < 3; ++i) {
        KeyName(key, sizeof key, name, keys[i]);
        // Each component goes to its own key, for example name.x, name.y and name.z, or name.r,
        // name.g and name.b.
        IniProfileWriteFloat(section, key, v[i]);
    }
    return true;
}
bool PropFieldFloat3::ReadIni(void* object) {
    float v[3];
    const char* const* keys = Float3Keys(type);
    char key[NAME_LEN_MAX + 4];
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        KeyName(key, sizeof key, name, keys[i]);
        // The read comes before the && so every key is read even after a miss. Each component's
        // default goes along as the fallback. The result is true only if all three reads return 0.
        all = IniReadFloat(&v[i], key, def[i]) == 0 && all;
    }
    Store(object, offset, v);
    return all;
}

// ---- COLOR4B ----

namespace {
const char* const kColor4Keys[4] = {".a", ".r", ".g", ".b"};
// Shifts match the key order, so the value packs as 0xAARRGGBB.
const int kColor4Shift[4] = {24, 16, 8, 0};
} // namespace

PropFieldColor4b::PropFieldColor4b(const char* n, intptr_t o, uint32_t d, uint32_t f)
    : PropFieldValue(n, o, PROP_COLOR4B, f, 4), def(d) {}

int PropFieldColor4b::ToText(const void* object, char* out, size_t outSize) const {
    char text[16];
    // The text form is hexadecimal with a 0x prefix, for example 0xFF00FF00.
    std::snprintf(text, sizeof text, "0x%X", Load<uint32_t>(object, offset));
    return Print(out, outSize, text);
}
bool PropFieldColor4b::FromText(void* object, const char* text) {
    Store(object, offset, (uint32_t)HexToInt(text ? text : ""));
    return true;
}
void PropFieldColor4b::SetDefault(void* object) {
    Store(object, offset, def);
}
bool PropFieldColor4b::WriteIni(const void* object, const char* section) const {
    uint32_t c = Load<uint32_t>(object, offset);
    char key[NAME_LEN_MAX + 4];
    for (int i = 0; i < 4; ++i) {
        KeyName(key, sizeof key, name, kColor4Keys[i]);
        // Each channel is written as its byte times the constant, so 255 gives 1.0 and 128 gives
        // about 0.502.
        IniProfileWriteFloat(section, key, (float)((c >> kColor4Shift[i]) & 0xFF) * 0.003921569f);
    }
    return true;
}
// Four channel keys: whole numbers 0..255 unless any of them holds a '.', then all four are
// fractions of 255. A missing key keeps the default's channel.
bool PropFieldColor4b::ReadIni(void* object) {
    char text[4][INI_VALUE_MAX + 1];
    bool present[4];
    bool any = false, fractions = false;
    char key[NAME_LEN_MAX + 4];
    for (int i = 0; i < 4; ++i) {
        KeyName(key, sizeof key, name, kColor4Keys[i]);
        present[i] = ReadKey(key, text[i], sizeof text[i]);
        any = any || present[i];
        fractions = fractions || (present[i] && std::strchr(text[i], '.'));
    }
    // Only when no channel key exists does the whole value fall back to the default and the call
    // report false. With some keys missing it reports true.
    if (!any) {
        SetDefault(object);
        return false;
    }
    uint32_t c = 0;
    for (int i = 0; i < 4; ++i) {
        // Starts from the default's channel and replaces it only when the key exists. For example,
        // default 0xFF000000 with only .r = 255 gives 0xFFFF0000.
        uint32_t channel = (def >> kColor4Shift[i]) & 0xFF;
        if (present[i])
            channel =
                fractions ? FractionToByte(TextToFloat(text[i])) : IntToByte(IniTextToInt(text[i]));
        c |= channel << kColor4Shift[i];
    }
    Store(object, offset, c);
    return true;
}

// ---- void ----

PropFieldVoid::PropFieldVoid(const char* n, intptr_t o, intptr_t d, uint32_t f)
    : PropFieldValue(n, o, PROP_VOID, f, (int)sizeof(intptr_t)), def(d) {}
void PropFieldVoid::SetPtr(void* object, const void* pointer) {
    Store(object, offset, (intptr_t)pointer);
}
void PropFieldVoid::GetPtr(const void* object, intptr_t* out) const {
    if (out) *out = Load<intptr_t>(object, offset);
}
int PropFieldVoid::ToText(const void* object, char* out, size_t outSize) const {
    char text[24];
    // Upper-case hexadecimal with no prefix. Twenty-four bytes hold the 16 digits of a 64-bit
    // value.
    std::snprintf(text, sizeof text, "%" PRIXPTR, (uintptr_t)Load<intptr_t>(object, offset));
    return Print(out, outSize, text);
}
void PropFieldVoid::SetDefault(void* object) {
    Store(object, offset, def);
}

// ---- separator and command ----

PropFieldSeparator::PropFieldSeparator(const char* label)
    : PropField(label, 0, PROP_SEPARATOR, 0) {}
int PropFieldSeparator::ToText(const void*, char* out, size_t outSize) const {
    // Writes an empty string but returns 1, unlike the base type's 0.
    return Print(out, outSize, "");
}

PropFieldCommand::PropFieldCommand(const char* n, PropCommandFn h, uint32_t f)
    : PropField(n, 0, PROP_COMMAND, f), handler(h) {}
int PropFieldCommand::ToText(const void*, char* out, size_t outSize) const {
    return Print(out, outSize, "");
}
