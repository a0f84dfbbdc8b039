// The workbook's pictures as the drawing group's blip store holds them: one BSE record per picture, in
// the workbook's order (a shape names its picture by the 1-based BSE index), each with the picture
// record (blip) inside. PNG, JPEG, TIFF and bitmaps (a BMP without its 14-byte file header) are stored
// as they are; EMF, WMF and PICT as deflated metafile blips, a WMF without its placeable header
// (its box and units per inch go in the blip's bounds and size) and a PICT without its empty 512-byte
// preamble; both are put back on reading. GIF has no blip type and a picture
// that is only a link has no bytes: the XLS form cannot hold them and the writer refuses them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/pictures.h"

namespace kit {
class Book;
}

namespace kit::xls {

class ContinuedRecord;

struct StoredBlip {
    uint16_t recordType = 0;
    uint16_t instance = 0;  // tells the format again, and that one identifier follows
    uint8_t blipType = 0;   // the BSE's format number
    bool metafile = false;
    std::span<const uint8_t> data;  // the picture's bytes as the blip holds them
    std::vector<uint8_t> deflated;  // a metafile's data, deflated as readers expect
    int32_t bounds[4] = {};         // a metafile's left, top, right and bottom
    int32_t emu[2] = {};            // a metafile's width and height in EMUs
    std::array<uint8_t, 16> uid{};
    uint32_t references = 0;  // placements that show the picture
    PixelSize size;
};

// The blip store of `book`; raises XlsError for a picture the XLS form cannot hold.
std::vector<StoredBlip> BuildBlipStore(const Book& book);
// Bytes of the BStoreContainer record with its header; 0 when there are no pictures.
uint32_t BlipStoreSize(const std::vector<StoredBlip>& blips);
void WriteBlipStore(const std::vector<StoredBlip>& blips, ContinuedRecord& out);

// The pictures of the blip store in the drawing group `drawingGroup` (the DggContainer's records), in
// BSE order; an entry is empty where the BSE holds no picture the kit reads. A damaged store gives the
// pictures before the damage.
std::vector<std::optional<Picture>> ReadBlipStore(std::span<const uint8_t> drawingGroup);

// A file's pictures while it is read: the sheets' shapes name them by BSE index, and they join the
// workbook, in order, once every sheet is read.
class FilePictures {
  public:
    FilePictures() = default;
    explicit FilePictures(std::span<const uint8_t> drawingGroup);

    // The workbook picture id of BSE `index` (from 1); -1 when it holds no picture the kit reads.
    int32_t BookId(uint32_t index) const;
    // Keeps the path of the linked file a shape names for BSE `index`'s picture.
    void SetLink(uint32_t index, std::u16string path);
    void AddTo(BookPictures& pictures);

  private:
    std::vector<std::optional<Picture>> blips_;
    std::vector<int32_t> bookIds_;
};

}  // namespace kit::xls
