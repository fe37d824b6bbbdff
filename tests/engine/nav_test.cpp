/*
 * Checks AStar on small hand-built graphs whose edge costs are the distances between their points.
 * Points are added by id before they are connected, and id_path or point_path then returns the
 * route with both ends included, or nothing when there is none. The expected paths follow from the
 * coordinates, so moving a point in ladder changes what several tests should see.
 */
#include <gtest/gtest.h>

#include "engine/nav/astar.h"

using namespace tob;

namespace {

// 0 -- 1 -- 2
// |         |
// 3 ------- 4      (3 far below, 4 just below 2: the upper route is shorter)
AStar ladder() {
    // From 0 to 2 the upper route costs 10 + 10 = 20, the lower one 30 + 28.3 + 10 = 68.3.
    AStar a;
    a.add_point(0, {0, 0, 0});
    a.add_point(1, {10, 0, 0});
    a.add_point(2, {20, 0, 0});
    a.add_point(3, {0, 0, 30});
    a.add_point(4, {20, 0, 10});
    a.connect_points(0, 1);
    a.connect_points(1, 2);
    a.connect_points(0, 3);
    a.connect_points(3, 4);
    a.connect_points(4, 2);
    return a;
}

TEST(AStar, TakesTheShortestRouteNotTheFewestEdges) {
    AStar a = ladder();
    EXPECT_EQ(a.id_path(0, 2), (std::vector<int>{0, 1, 2}));
    // A shortcut with fewer hops but a longer detour must lose.
    a.add_point(9, {10, 0, -40});
    // Through 9 each leg is sqrt(10² + 40²) = 41.2, so two hops cost 82.5 against 20.
    a.connect_points(0, 9);
    a.connect_points(9, 2);
    EXPECT_EQ(a.id_path(0, 2), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a.id_path(3, 2), (std::vector<int>{3, 4, 2}));
}

TEST(AStar, EdgesAreUndirected) {
    AStar a = ladder();
    EXPECT_EQ(a.id_path(2, 0), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(a.are_points_connected(1, 0));
    EXPECT_EQ(a.connections(0), (std::vector<int>{1, 3}));
}

TEST(AStar, UnreachableAndUnknownGiveEmptyPaths) {
    AStar a = ladder();
    a.add_point(7, {5, 0, 5});
    EXPECT_TRUE(a.id_path(0, 7).empty());
    EXPECT_TRUE(a.id_path(7, 0).empty());
    EXPECT_TRUE(a.id_path(0, 42).empty());
    EXPECT_TRUE(a.id_path(42, 0).empty());
    // A point reaches itself even without edges, and the path names it once.
    EXPECT_EQ(a.id_path(7, 7), (std::vector<int>{7}));
}

TEST(AStar, EqualRoutesAlwaysGiveTheSamePathWhateverTheInsertionOrder) {
    // A square: 0 to 3 through 1 or through 2 costs the same.
    for (bool reversed : {false, true}) {
        AStar a;
        const int ids[] = {0, 1, 2, 3};
        const glm::vec3 pos[] = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}};
        for (int k = 0; k < 4; ++k) {
            const int i = reversed ? 3 - k : k;
            a.add_point(ids[i], pos[i]);
        }
        if (reversed) {
            a.connect_points(2, 3);
            a.connect_points(0, 2);
            a.connect_points(1, 3);
            a.connect_points(0, 1);
        } else {
            a.connect_points(0, 1);
            a.connect_points(1, 3);
            a.connect_points(0, 2);
            a.connect_points(2, 3);
        }
        // Both routes cost 20; the tie goes to the one through the lower id, 1.
        EXPECT_EQ(a.id_path(0, 3), (std::vector<int>{0, 1, 3})) << "reversed " << reversed;
    }
}

TEST(AStar, ReAddingAPointMovesItAndKeepsItsEdges) {
    AStar a = ladder();
    a.add_point(1, {10, 0, 100});
    EXPECT_EQ(a.point_count(), 5u);
    // With 1 moved away each of its legs costs 100.5, so 201 in all loses to 68.3.
    EXPECT_EQ(a.id_path(0, 2), (std::vector<int>{0, 3, 4, 2}));
    // An edge to itself or to an unknown id is ignored and creates no point.
    a.connect_points(1, 1);
    a.connect_points(1, 99);
    EXPECT_EQ(a.connections(1), (std::vector<int>{0, 2}));
    const auto pts = a.point_path(0, 1);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1], glm::vec3(10, 0, 100));
}

}  // namespace
