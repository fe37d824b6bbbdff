/*
 * Places labels greedily in the order given, testing each against the keep-out areas and the
 * labels already placed, so earlier ones are not moved for later ones.
 */
#include "engine/render/label_layout.h"

namespace tob {

std::vector<std::optional<float>> place_labels(const std::vector<ScreenBox>& nearest_first,
                                               const std::vector<ScreenBox>& keep_out, float max_lift,
                                               float gap) {
    std::vector<std::optional<float>> out;
    std::vector<ScreenBox> taken = keep_out;
    for (const ScreenBox& box : nearest_first) {
        const float limit = (box.max.y - box.min.y) * max_lift;
        float lift = 0.0f;
        bool clear = false;
        // Every lift clears one box for good: at most one step per box in the way.
        for (size_t step = 0; step <= taken.size() && lift <= limit; ++step) {
            const ScreenBox at{{box.min.x, box.min.y - lift}, {box.max.x, box.max.y - lift}};
            const ScreenBox* in_way = nullptr;
            for (const ScreenBox& t : taken)
                if (at.overlaps(t)) {
                    in_way = &t;
                    break;
                }
            if (!in_way) {
                clear = true;
                taken.push_back(at);
                break;
            }
            // Measured from the unlifted box, so it replaces the old lift: a bottom at 100, an
            // obstacle's top at 90 and a gap of 2 give 12.
            lift = box.max.y - in_way->min.y + gap;
        }
        // A label without a place was not added to taken, so it blocks no others.
        out.push_back(clear ? std::optional<float>(lift) : std::nullopt);
    }
    return out;
}

}  // namespace tob
