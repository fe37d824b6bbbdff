#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace tob {

// Shortest paths over a graph of points joined by undirected edges. An edge costs the straight-line
// distance between its ends, and the search is guided by the straight-line distance to the goal.
// Between equally cheap paths the choice depends on the graph alone (open points of equal estimate
// are expanded lowest id first), so every peer gets the same path.
class AStar {
  public:
    void clear();
    // Adding an id that exists moves that point and keeps its edges.
    void add_point(int id, const glm::vec3& position);
    bool has_point(int id) const { return _index.contains(id); }
    // Joining unknown ids, or a point to itself, does nothing.
    void connect_points(int a, int b);
    bool are_points_connected(int a, int b) const;

    size_t point_count() const { return _points.size(); }
    // In the order they were added.
    std::vector<int> point_ids() const;
    // The origin for an unknown id.
    glm::vec3 point_position(int id) const;
    // Ids joined to `id`, in the order the edges were made.
    std::vector<int> connections(int id) const;

    // The ids along the cheapest path, both ends included; empty when either end is unknown or no
    // path joins them; just {from} when from == to.
    std::vector<int> id_path(int from, int to) const;
    std::vector<glm::vec3> point_path(int from, int to) const;

  private:
    struct Point {
        int id;
        glm::vec3 position;
        std::vector<size_t> edges;  // indices into _points
    };
    std::vector<Point> _points;
    std::unordered_map<int, size_t> _index;
};

}  // namespace tob
