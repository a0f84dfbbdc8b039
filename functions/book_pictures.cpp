// QT_Book_ functions for the workbook's pictures: counting them, adding them from a file, from the bytes
// of a container or a text, or as a link to a file, and giving one back as a container.
#include <kit/book.h>
#include <shell/containers.h>
#include <shell/image.h>

#include <string>
#include <vector>

#include "functions/family_rows.h"
#include "functions/forward.h"

namespace hq {

namespace {

using kit::IBookT;
using kit::PictureType;

// How a picture type comes back: the extension its file name gets and the container type of a picture
// result; pictures of any other type come back as a file ("FILE") without a size.
struct PictureResult {
    PictureType type;
    const char* extension;
    const char* imageType;  // null: returned as a file
};

constexpr PictureResult kPictureResults[] = {
    {PictureType::Png, ".png", "PNGf"},  {PictureType::Jpeg, ".jpg", "JPEG"},
    {PictureType::Wmf, ".wmf", nullptr}, {PictureType::Dib, ".dib", nullptr},
    {PictureType::Emf, ".emf", nullptr}, {PictureType::Tiff, ".tif", nullptr},
};

// The picture as a container, chosen by its type. The file name (argument 2) is read only after the
// kit call and its check; the bytes are copied out of the workbook, which keeps its own.
fmx_errcode QT_Book_GetPicture(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<IBookT>(args, result, [](BookCall& call) -> int16_t {
        const int32_t index = call.Long(1, 0);
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        const PictureType type = call.Target().GetPicture(index, &data, &size);
        const int16_t code = call.Check();
        if (code != 0) return code;
        std::vector<uint8_t> bytes;
        if (data != nullptr) bytes.assign(data, data + size);
        ZdImage image(bytes, -1, -1);
        call.AllowLateReads();
        std::string name = call.Utf8(2, "Unknown");
        if (type == PictureType::Error) {
            // A refusal the workbook did not explain leaves nothing to return.
            const int16_t again = call.Check();
            return again != 0 ? again : static_cast<int16_t>(-1);
        }
        for (const PictureResult& known : kPictureResults) {
            if (known.type != type) continue;
            name += known.extension;
            if (known.imageType == nullptr) {
                SetResultFile(name, bytes, call.Out());
            } else {
                image.SetType(known.imageType);
                SetResultImage(name, image, call.Out());
            }
            return 0;
        }
        SetResultFile(name, bytes, call.Out());
        return 0;
    });
}

// AddPicture2 takes a container's chosen stream or a text's UTF-8 bytes; AddPictureAsLink embeds the
// linked file only when asked.
const FunctionEntry kRows[] = {
    {1624, Forward<&IBookT::PictureSize>, 1, 1},      {1625, QT_Book_GetPicture, 2, 3},
    {1626, Forward<&IBookT::AddPicture>, 2, 2},       {1627, Forward<&IBookT::AddPicture2>, 2, 2},
    {2221, Forward<&IBookT::AddPictureAsLink>, 2, 3},
};

}  // namespace

std::span<const FunctionEntry> BookPictureRows() {
    return kRows;
}

}  // namespace hq
