#pragma once
#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace tob {

// Solid primitives as single surfaces without a material. Each is centred on its own origin (the
// hemisphere on the centre of its flat base), has outward normals of its own surface, triangles
// counter-clockwise seen from outside and uvs with v = 0 at the top. Segment and ring counts below
// their minimum are raised to it; degenerate triangles at poles and apexes are left out.

// An axis-aligned box of the given extents: 24 vertices, 12 triangles.
Surface make_box(glm::vec3 size);

// A roof-shaped prism: its x-y cross-section runs from (-x/2, -y/2) to (x/2, -y/2) with its apex at
// (0, y/2), extruded along z from -z/2 to z/2. 8 triangles.
Surface make_prism(glm::vec3 size);

// A capped cylinder along y from -height/2 to height/2 whose radius goes from bottom_radius to
// top_radius; a radius of 0 makes a cone and drops that cap. At least 3 segments and 1 ring.
Surface make_cylinder(float bottom_radius, float top_radius, float height, int radial_segments,
                      int rings = 1);

inline Surface make_cone(float radius, float height, int radial_segments) {
    return make_cylinder(radius, 0.0f, height, radial_segments);
}

// An ellipsoid with horizontal radius `radius` and vertical extent `height` (a sphere when
// height = 2 * radius). At least 3 segments and 2 rings.
Surface make_ellipsoid(float radius, float height, int radial_segments, int rings);

inline Surface make_sphere(float radius, int radial_segments, int rings) {
    return make_ellipsoid(radius, 2.0f * radius, radial_segments, rings);
}

// The upper half of an ellipsoid, `height` tall above its flat base at y = 0, closed by a disc.
// At least 3 segments and 1 ring.
Surface make_hemisphere(float radius, float height, int radial_segments, int rings);

// A torus lying in the x-z plane around the y axis: the tube's centre line is a circle of radius
// (inner + outer) / 2 and the tube's radius is (outer - inner) / 2. At least 3 segments each way.
Surface make_torus(float inner_radius, float outer_radius, int ring_segments, int pipe_segments);

// A flat rectangle in the x-y plane facing +z, uv (0, 0) at its top-left seen from the front.
Surface make_quad(glm::vec2 size);

}  // namespace tob
