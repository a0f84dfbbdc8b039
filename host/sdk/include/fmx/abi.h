// The C boundary between a plug-in module and its host.
//
// Every host value is an opaque object owned by whoever constructed it. Every operation is an
// extern "C" function named FM_<Class>_<Operation>; its last argument is an error record that the
// caller sets to {version 1, code 0} and the host sets to 1 (out of memory) or 2 (any other
// failure) when the operation fails. Texts are UTF-16.
#pragma once

#include <cstdint>

extern "C" {

struct fmx_Text;
struct fmx_Data;
struct fmx_DataVect;
struct fmx_BinaryData;
struct fmx_FixPt;
struct fmx_QuadChar;
struct fmx_Locale;
struct fmx_ExprEnv;

struct fmx_ErrorRecord {
    int32_t version;  // 1
    int32_t code;     // 0 ok, 1 out of memory, 2 any other failure
};

enum : int32_t { kFmxErrorOk = 0, kFmxErrorOutOfMemory = 1, kFmxErrorOther = 2 };

// Text encodings for Assign and GetBytes.
enum : int32_t { kFmxEncodingNative = 0, kFmxEncodingUtf8 = 1 };

// Native result types for Data setters.
enum : int32_t { kFmxDataText = 1, kFmxDataNumber = 2, kFmxDataBinary = 5 };

constexpr uint32_t kFmxTextEnd = 0xFFFFFFFFu;  // "to the end" and "not found"

typedef int16_t fmx_errcode;
typedef fmx_errcode (*fmx_ExternalFunction)(int16_t functionId, const fmx_ExprEnv* env,
                                            const fmx_DataVect* args, fmx_Data* result);

// The block the host passes to FMExternCallProc on every call.
struct fmx_CallBlock {
    int16_t extensionVersion;
    uint8_t callSelector;  // 0 Init, 4 Shutdown, 7 GetString, others are notifications
    uint8_t reserved;
    uint64_t parameter1;  // Init: application type; GetString: string id (read as a byte)
    uint64_t parameter2;  // GetString: language
    uint64_t parameter3;  // GetString: buffer size in UTF-16 units
    uint64_t instance;    // the module's instance, for its string table
    uint64_t result;      // Init: value for the host; GetString: address of a char16_t buffer
};

enum : uint8_t { kFmxSelectorInit = 0, kFmxSelectorShutdown = 4, kFmxSelectorGetString = 7 };

typedef void (*fmx_ExternCallProc)(fmx_CallBlock* block);

// QuadChar: four single-byte characters.
fmx_QuadChar* FM_QuadChar_Constructor(fmx_ErrorRecord* err);
fmx_QuadChar* FM_QuadChar_ConstructorChars(char c0, char c1, char c2, char c3, fmx_ErrorRecord* err);
fmx_QuadChar* FM_QuadChar_ConstructorCopy(const fmx_QuadChar* other, fmx_ErrorRecord* err);
void FM_QuadChar_Assign(fmx_QuadChar* self, const fmx_QuadChar* other, fmx_ErrorRecord* err);
bool FM_QuadChar_Equal(const fmx_QuadChar* self, const fmx_QuadChar* other, fmx_ErrorRecord* err);
uint8_t FM_QuadChar_At(const fmx_QuadChar* self, int32_t index, fmx_ErrorRecord* err);
void FM_QuadChar_Delete(fmx_QuadChar* self, fmx_ErrorRecord* err);

// Text: UTF-16 text.
fmx_Text* FM_Text_Constructor(fmx_ErrorRecord* err);
void FM_Text_Delete(fmx_Text* self, fmx_ErrorRecord* err);
void FM_Text_Assign(fmx_Text* self, const char* bytes, int32_t encoding, fmx_ErrorRecord* err);
void FM_Text_AssignWide(fmx_Text* self, const char16_t* text, fmx_ErrorRecord* err);
void FM_Text_AssignUnicode(fmx_Text* self, const char16_t* text, fmx_ErrorRecord* err);
void FM_Text_SetText(fmx_Text* self, const fmx_Text* source, uint32_t position, uint32_t size,
                     fmx_ErrorRecord* err);
void FM_Text_AppendText(fmx_Text* self, const fmx_Text* source, uint32_t position, uint32_t size,
                        fmx_ErrorRecord* err);
uint32_t FM_Text_GetSize(const fmx_Text* self, fmx_ErrorRecord* err);
void FM_Text_GetUnicode(const fmx_Text* self, char16_t* buffer, uint32_t position, uint32_t size,
                        fmx_ErrorRecord* err);
void FM_Text_GetBytes(const fmx_Text* self, char* buffer, uint32_t bufferSize, uint32_t position,
                      uint32_t size, int32_t encoding, fmx_ErrorRecord* err);
uint32_t FM_Text_Find(const fmx_Text* self, const fmx_Text* search, uint32_t position, fmx_ErrorRecord* err);
void FM_Text_DeleteText(fmx_Text* self, uint32_t position, uint32_t size, fmx_ErrorRecord* err);

// FixPt: the host's number.
fmx_FixPt* FM_FixPt_Constructor(int32_t value, int32_t precision, fmx_ErrorRecord* err);
void FM_FixPt_Delete(fmx_FixPt* self, fmx_ErrorRecord* err);
void FM_FixPt_AssignDouble(fmx_FixPt* self, double value, fmx_ErrorRecord* err);
int32_t FM_FixPt_AsLong(const fmx_FixPt* self, fmx_ErrorRecord* err);
double FM_FixPt_AsFloat(const fmx_FixPt* self, fmx_ErrorRecord* err);

// Locale.
fmx_Locale* FM_Locale_Constructor(int32_t type, fmx_ErrorRecord* err);
void FM_Locale_Delete(fmx_Locale* self, fmx_ErrorRecord* err);

// BinaryData: a container, a list of typed streams.
fmx_BinaryData* FM_BinaryData_Constructor(fmx_ErrorRecord* err);
fmx_BinaryData* FM_BinaryData_ConstructorCopy(const fmx_BinaryData* other, fmx_ErrorRecord* err);
void FM_BinaryData_Delete(fmx_BinaryData* self, fmx_ErrorRecord* err);
int32_t FM_BinaryData_GetCount(const fmx_BinaryData* self, fmx_ErrorRecord* err);
int32_t FM_BinaryData_GetIndex(const fmx_BinaryData* self, const fmx_QuadChar* type, fmx_ErrorRecord* err);
void FM_BinaryData_GetType(const fmx_BinaryData* self, int32_t index, fmx_QuadChar* type,
                           fmx_ErrorRecord* err);
uint32_t FM_BinaryData_GetSize(const fmx_BinaryData* self, int32_t index, fmx_ErrorRecord* err);
fmx_errcode FM_BinaryData_GetData(const fmx_BinaryData* self, int32_t index, uint32_t offset, uint32_t amount,
                                  void* buffer, fmx_ErrorRecord* err);
fmx_errcode FM_BinaryData_Add(fmx_BinaryData* self, const fmx_QuadChar* type, uint32_t size, const void* data,
                              fmx_ErrorRecord* err);
bool FM_BinaryData_AddFNAMData(fmx_BinaryData* self, const fmx_Text* fileName, fmx_ErrorRecord* err);
bool FM_BinaryData_AddSIZEData(fmx_BinaryData* self, int16_t width, int16_t height, fmx_ErrorRecord* err);

// Data: one calculation value (argument or result).
bool FM_Data_SetAsText(fmx_Data* self, const fmx_Text* text, const fmx_Locale* locale, int32_t nativeType,
                       fmx_ErrorRecord* err);
bool FM_Data_SetAsNumber(fmx_Data* self, const fmx_FixPt* number, int32_t nativeType, fmx_ErrorRecord* err);
fmx_errcode FM_Data_SetBinaryData(fmx_Data* self, const fmx_BinaryData* data, bool forceBinaryType,
                                  fmx_ErrorRecord* err);

// DataVect: the argument vector, indexed from 0; an index past the end fails with code 2.
uint32_t FM_DataVect_Size(const fmx_DataVect* self, fmx_ErrorRecord* err);
const fmx_Text* FM_DataVect_AtAsText(const fmx_DataVect* self, uint32_t index, fmx_ErrorRecord* err);
const fmx_FixPt* FM_DataVect_AtAsNumber(const fmx_DataVect* self, uint32_t index, fmx_ErrorRecord* err);
bool FM_DataVect_AtAsBoolean(const fmx_DataVect* self, uint32_t index, fmx_ErrorRecord* err);
const fmx_BinaryData* FM_DataVect_AtAsBinaryData(const fmx_DataVect* self, uint32_t index, fmx_ErrorRecord* err);

// ExprEnv: registration of external functions.
fmx_errcode FM_ExprEnv_RegisterExternalFunction(const fmx_QuadChar* creator, int16_t functionId,
                                                const fmx_Text* name, const fmx_Text* prototype,
                                                int16_t minArgs, int16_t maxArgs, uint32_t displayFlags,
                                                fmx_ExternalFunction callback, fmx_ErrorRecord* err);
fmx_errcode FM_ExprEnv_RegisterExternalFunctionEx(const fmx_QuadChar* creator, int16_t functionId,
                                                  const fmx_Text* name, const fmx_Text* prototype,
                                                  const fmx_Text* description, int16_t minArgs,
                                                  int16_t maxArgs, uint32_t displayFlags,
                                                  fmx_ExternalFunction callback, fmx_ErrorRecord* err);
fmx_errcode FM_ExprEnv_UnRegisterExternalFunction(const fmx_QuadChar* creator, int16_t functionId,
                                                  fmx_ErrorRecord* err);

}  // extern "C"
