/*
 * Gives each sheet with shapes a drawing id and a run of shape id clusters. It then writes the
 * workbook's MSODRAWINGGROUP record that sums these up, along with the blip store. The same
 * DrawingIds are later used by each sheet's drawing.
 */
#include "xls/drawing_group.h"

#include <algorithm>

#include "model/book.h"
#include "model/sheet.h"
#include "xls/escher_records.h"
#include "xls/record_ids.h"
#include "xls/record_writer.h"

namespace kit::xls {

using namespace escher;

DrawingPlan PlanDrawings(const Book& book) {
    DrawingPlan plan;
    plan.blips = BuildBlipStore(book);
    plan.sheets.resize(book.sheets().size());
    // Drawing ids and clusters count from 1, so shape ids start at 1024. A sheet with 3 comments
    // and 1 picture gets 5 shapes (the group shape included) and one cluster; 1500 comments would
    // need 2 clusters.
    uint32_t drawing = 0, cluster = 1;
    for (size_t i = 0; i < book.sheets().size(); ++i) {
        const Sheet& sheet = *book.sheets()[i];
        const size_t shapes = sheet.cells().comments().size() + sheet.content().pictures.size();
        if (shapes == 0) continue;
        DrawingIds& ids = plan.sheets[i];
        ids.drawingId = ++drawing;
        ids.firstCluster = cluster;
        ids.shapes = static_cast<uint32_t>(shapes + 1);
        cluster += ClustersFor(ids.shapes);
    }
    return plan;
}

void WriteDrawingGroup(const DrawingPlan& plan, RecordWriter& out) {
    uint32_t clusters = 0, shapes = 0, count = 0, lastCluster = 0;
    for (const DrawingIds& d : plan.sheets) {
        if (d.drawingId == 0) continue;
        clusters += ClustersFor(d.shapes);
        shapes += d.shapes;
        ++count;
        lastCluster = d.firstCluster + ClustersFor(d.shapes) - 1;
    }
    if (count == 0 && plan.blips.empty()) return;
    // 16 bytes of fixed fields and 8 bytes for each cluster entry.
    const uint32_t fdggSize = 16 + 8 * clusters;
    const uint32_t storeSize = BlipStoreSize(plan.blips);
    const uint32_t optSize = 3 * 6;
    const uint32_t menuSize = 4 * 4;
    ContinuedRecord b(out, rec::kMsoDrawingGroup);
    auto header = [&](uint16_t versionAndInstance, uint16_t type, uint32_t length) {
        b.U16(versionAndInstance);
        b.U16(type);
        b.U32(length);
    };
    header(0x000F, kDggContainer, (8 + fdggSize) + storeSize + (8 + optSize) + (8 + menuSize));
    header(0x0000, kFdgg, fdggSize);
    // Then come the cluster count plus one, the shapes plus the clusters, and the drawing count.
    b.U32((lastCluster + 1) * kClusterSize);  // the next free shape id
    b.U32(clusters + 1);
    b.U32(shapes + clusters);
    b.U32(count);
    for (const DrawingIds& d : plan.sheets) {
        if (d.drawingId == 0) continue;
        // One entry per cluster with the number of shapes it holds: 1501 shapes give entries of
        // 1024 and 477.
        for (uint32_t c = 0, left = d.shapes; c < ClustersFor(d.shapes); ++c, left -= kClusterSize) {
            b.U32(d.drawingId);
            b.U32(std::min(left, kClusterSize));
        }
    }
    WriteBlipStore(plan.blips, b);
    // Default shape properties: text fitting, fill and line colours of the program's defaults.
    header(0x0033, kFopt, optSize);
    b.U16(0x00BF);
    b.U32(0x00080008);
    b.U16(0x0181);
    b.U32(0x08000041);
    b.U16(0x01C0);
    b.U32(0x08000040);
    header(0x0040, kSplitMenuColors, menuSize);
    b.U32(0x0800000D);
    b.U32(0x0800000C);
    b.U32(0x08000017);
    b.U32(0x100000F7);
}

}  // namespace kit::xls
