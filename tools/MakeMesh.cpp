/**
 * vrel_makemesh: writes an Ogre XML mesh (".mesh.xml") from a small text
 * description, so that the demo game's meshes can be kept and changed as
 * text; the build converts every NAME.mesh.xml below data/ into NAME.mesh
 * with OgreXMLConverter.
 *
 *   vrel_makemesh DESCRIPTION.txt OUTPUT.mesh.xml
 *
 * A description has lines of these kinds ('#' starts a comment):
 *   submesh MATERIAL       starts a submesh; what follows goes into it (not
 *                          an Ogre built-in such as "BaseWhite": the
 *                          converter cannot load those)
 *   indices 32             the submesh gets 32-bit indices (16 by default,
 *                          32 anyway past 65535 vertices)
 *   vertex X Y Z [normal NX NY NZ] [uv U V]
 *                          one vertex; a submesh's vertices all have a
 *                          normal or all have none, and the same for uv
 *   triangle A B C         counter-clockwise seen from the front; indices
 *                          count the submesh's vertices from 0 in the order
 *                          they were made (by vertex, grid and box alike)
 *   grid X0 Z0 X1 Z1 COLUMNS ROWS Y
 *                          a floor facing up (+y) at height Y from (X0, Z0)
 *                          to (X1, Z1): (COLUMNS + 1) x (ROWS + 1) shared
 *                          vertices with normal and uv, two triangles a
 *                          cell; cell (c, r) spans x from X0 + c * width
 *   hole C0 R0 C1 R1       leaves the cells from column C0, row R0 to
 *                          column C1, row R1 (inclusive) out of the grid
 *                          just above
 *   box CX CY CZ HX HY HZ  a box around the centre with the half extents,
 *                          faces outwards, 4 vertices a face with normal and uv
 *   cylinder CX CY CZ RX RZ HEIGHT SEGMENTS RINGS
 *                          an upright tube from (CX, CY, CZ) up by HEIGHT with
 *                          the radii RX and RZ, closed at both ends:
 *                          (SEGMENTS + 1) x (RINGS + 1) side vertices and two
 *                          caps, all with normal and uv
 *   sphere CX CY CZ RX RY RZ SEGMENTS RINGS
 *                          an ellipsoid with the radii, (SEGMENTS + 1) x
 *                          (RINGS + 1) vertices from the top down
 *   include FILE           reads FILE's lines here (a path from this file's
 *                          folder), as skinned meshes share their skeleton
 *
 * Skinned meshes (a skeleton is written beside the output as
 * NAME.skeleton.xml; the build converts it to NAME.skeleton):
 *   skeleton NAME          the mesh follows NAME.skeleton
 *   bone NAME PARENT X Y Z [turn AX AY AZ DEGREES]
 *                          a bone at (X, Y, Z) of the mesh's space, turned
 *                          about the axis from the mesh's axes, under its
 *                          parent ('-' for a root bone); handles count from 0
 *                          in this order
 *   weight BONE [BONE2 W2] the vertices made from here on follow BONE, or
 *                          BONE and BONE2 with the weight W2 for BONE2
 *   blend AXIS FROM TO BONE_A BONE_B
 *                          the vertices made from here on follow BONE_A
 *                          where AXIS (x, y or z) is at FROM, BONE_B at TO,
 *                          and both in proportion between
 *   animation NAME LENGTH [file SKELETON]
 *                          starts a keyframed animation of LENGTH seconds;
 *                          with "file" it goes to SKELETON.skeleton.xml (the
 *                          same bones) for a puppet to link instead
 *   key BONE TIME [move X Y Z] [turn AX AY AZ DEGREES] [scale X Y Z]
 *                          a key of the bone in the current animation, from
 *                          its bind pose: "move" along its parent's axes,
 *                          "turn" about its own; a bone's keys come in time
 *                          order
 *   pose NAME X0 Y0 Z0 X1 Y1 Z1 DX DY DZ
 *                          the current submesh's vertices made so far within
 *                          the box move by (DX, DY, DZ) in the pose NAME
 *                          (lines of one name add up)
 * With a skeleton every vertex needs a bone: give "weight" or "blend" before.
 */
#include "MakeMeshSkeleton.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <string>
#include <vector>

namespace
{
struct st_Vertex
{
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 0, 0};
    float uv[2] = {0, 0};
    bool hasNormal = false;
    bool hasUv = false;
    MeshAssignment bones;
};

/** A pose of one submesh: vertex index to offset, in the order the poses were named. */
struct st_Pose
{
    std::string name;
    std::map<int, std::array<float, 3>> offsets;
};

struct st_Grid
{
    int firstVertex = 0;
    int columns = 0;
    int rows = 0;
    std::vector<char> holes; // per cell, row by row
};

struct st_SubMesh
{
    std::string material;
    bool wideIndices = false;
    std::vector<st_Vertex> vertices;
    std::vector<std::array<int, 3>> triangles;
    bool gridOpen = false; // the last grid's triangles wait for its holes
    st_Grid grid;
    std::vector<st_Pose> poses;
};

const float kPi = 3.14159265358979f;

bool Fail(const std::string& where, const std::string& message)
{
    std::fprintf(stderr, "vrel_makemesh: %s: %s\n", where.c_str(), message.c_str());
    return false;
}

void CloseGrid(st_SubMesh& subMesh)
{
    if (!subMesh.gridOpen)
        return;
    const st_Grid& grid = subMesh.grid;
    const int stride = grid.columns + 1;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c)
        {
            if (grid.holes[r * grid.columns + c])
                continue;
            const int v00 = grid.firstVertex + r * stride + c;
            const int v10 = v00 + 1;      // one column on in x
            const int v01 = v00 + stride; // one row on in z
            const int v11 = v01 + 1;
            subMesh.triangles.push_back({v00, v01, v11});
            subMesh.triangles.push_back({v00, v11, v10});
        }
    subMesh.gridOpen = false;
}

st_Vertex MakeVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    st_Vertex vertex;
    vertex.position[0] = x;
    vertex.position[1] = y;
    vertex.position[2] = z;
    vertex.normal[0] = nx;
    vertex.normal[1] = ny;
    vertex.normal[2] = nz;
    vertex.uv[0] = u;
    vertex.uv[1] = v;
    vertex.hasNormal = true;
    vertex.hasUv = true;
    return vertex;
}

bool AddGrid(std::istringstream& in, st_SubMesh& subMesh, const std::string& where)
{
    float x0, z0, x1, z1, y;
    int columns, rows;
    if (!(in >> x0 >> z0 >> x1 >> z1 >> columns >> rows >> y) || columns < 1 || rows < 1)
        return Fail(where, "grid needs X0 Z0 X1 Z1 COLUMNS ROWS Y with at least one cell");
    st_Grid& grid = subMesh.grid;
    grid.firstVertex = static_cast<int>(subMesh.vertices.size());
    grid.columns = columns;
    grid.rows = rows;
    grid.holes.assign(static_cast<size_t>(columns) * rows, 0);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
        {
            const float u = static_cast<float>(c) / columns;
            const float v = static_cast<float>(r) / rows;
            subMesh.vertices.push_back(
                MakeVertex(x0 + (x1 - x0) * u, y, z0 + (z1 - z0) * v, 0, 1, 0, u, v));
        }
    subMesh.gridOpen = true;
    return true;
}

bool AddHole(std::istringstream& in, st_SubMesh& subMesh, const std::string& where)
{
    int c0, r0, c1, r1;
    if (!(in >> c0 >> r0 >> c1 >> r1))
        return Fail(where, "hole needs C0 R0 C1 R1");
    if (!subMesh.gridOpen)
        return Fail(where, "hole must follow a grid");
    st_Grid& grid = subMesh.grid;
    if (c0 < 0 || r0 < 0 || c1 >= grid.columns || r1 >= grid.rows || c0 > c1 || r0 > r1)
        return Fail(where, "hole lies outside the grid");
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            grid.holes[r * grid.columns + c] = 1;
    return true;
}

bool AddBox(std::istringstream& in, st_SubMesh& subMesh, const std::string& where)
{
    float c[3], h[3];
    if (!(in >> c[0] >> c[1] >> c[2] >> h[0] >> h[1] >> h[2]))
        return Fail(where, "box needs CX CY CZ HX HY HZ");
    // Per face: the outward axis and its sign; u and v run along the other two axes
    // so that (u x v) points outwards.
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2)
        {
            const int ua = (axis + 1) % 3;
            const int va = (axis + 2) % 3;
            const int first = static_cast<int>(subMesh.vertices.size());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : corners)
            {
                float p[3], n[3] = {0, 0, 0};
                p[axis] = c[axis] + sign * h[axis];
                p[ua] = c[ua] + corner[0] * h[ua];
                p[va] = c[va] + corner[1] * h[va];
                n[axis] = static_cast<float>(sign);
                subMesh.vertices.push_back(MakeVertex(p[0], p[1], p[2], n[0], n[1], n[2],
                                                      (corner[0] + 1) * 0.5f,
                                                      (1 - corner[1]) * 0.5f));
            }
            if (sign > 0)
            {
                subMesh.triangles.push_back({first, first + 1, first + 2});
                subMesh.triangles.push_back({first, first + 2, first + 3});
            }
            else
            {
                subMesh.triangles.push_back({first, first + 2, first + 1});
                subMesh.triangles.push_back({first, first + 3, first + 2});
            }
        }
    return true;
}

bool AddVertex(std::istringstream& in, st_SubMesh& subMesh, const std::string& where)
{
    st_Vertex vertex;
    if (!(in >> vertex.position[0] >> vertex.position[1] >> vertex.position[2]))
        return Fail(where, "vertex needs X Y Z");
    std::string word;
    while (in >> word)
    {
        if (word == "normal" && (in >> vertex.normal[0] >> vertex.normal[1] >> vertex.normal[2]))
            vertex.hasNormal = true;
        else if (word == "uv" && (in >> vertex.uv[0] >> vertex.uv[1]))
            vertex.hasUv = true;
        else
            return Fail(where, "vertex takes 'normal NX NY NZ' and 'uv U V' after X Y Z");
    }
    subMesh.vertices.push_back(vertex);
    return true;
}

bool AddCylinder(std::istringstream& in, st_SubMesh& subMesh, const std::string& where)
{
    float cx, cy, cz, rx, rz, height;
    int segments, rings;
    if (!(in >> cx >> cy >> cz >> rx >> rz >> height >> segments >> rings) || segments < 3 || rings < 1 ||
        rx <= 0 || rz <= 0 || height <= 0)
        return Fail(where, "cylinder needs CX CY CZ RX RZ HEIGHT (above 0) SEGMENTS (3 or more) RINGS (1 or more)");
    const int first = static_cast<int>(subMesh.vertices.size());
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s)
        {
            const float a = 2 * kPi * s / segments;
            const float c = std::cos(a), n = std::sin(a);
            float nx = c / rx, nz = n / rz;
            const float length = std::sqrt(nx * nx + nz * nz);
            subMesh.vertices.push_back(MakeVertex(cx + rx * c, cy + height * r / rings, cz + rz * n, nx / length, 0,
                                                  nz / length, static_cast<float>(s) / segments,
                                                  1 - static_cast<float>(r) / rings));
        }
    const int stride = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            const int v00 = first + r * stride + s, v10 = v00 + 1, v01 = v00 + stride, v11 = v01 + 1;
            subMesh.triangles.push_back({v00, v01, v11});
            subMesh.triangles.push_back({v00, v11, v10});
        }
    for (int top = 0; top <= 1; ++top)
    {
        const float y = cy + top * height;
        const int centre = static_cast<int>(subMesh.vertices.size());
        subMesh.vertices.push_back(MakeVertex(cx, y, cz, 0, top ? 1.0f : -1.0f, 0, 0.5f, 0.5f));
        for (int s = 0; s <= segments; ++s)
        {
            const float a = 2 * kPi * s / segments;
            subMesh.vertices.push_back(MakeVertex(cx + rx * std::cos(a), y, cz + rz * std::sin(a), 0,
                                                  top ? 1.0f : -1.0f, 0, 0.5f + 0.5f * std::cos(a),
                                                  0.5f + 0.5f * std::sin(a)));
        }
        for (int s = 0; s < segments; ++s)
        {
            if (top)
                subMesh.triangles.push_back({centre, centre + 2 + s, centre + 1 + s});
            else
                subMesh.triangles.push_back({centre, centre + 1 + s, centre + 2 + s});
        }
    }
    return true;
}

bool AddSphere(std::istringstream& in, st_SubMesh& subMesh, const std::string& where)
{
    float c[3], r[3];
    int segments, rings;
    if (!(in >> c[0] >> c[1] >> c[2] >> r[0] >> r[1] >> r[2] >> segments >> rings) || segments < 3 || rings < 2 ||
        r[0] <= 0 || r[1] <= 0 || r[2] <= 0)
        return Fail(where, "sphere needs CX CY CZ RX RY RZ (above 0) SEGMENTS (3 or more) RINGS (2 or more)");
    const int first = static_cast<int>(subMesh.vertices.size());
    for (int ring = 0; ring <= rings; ++ring)
        for (int s = 0; s <= segments; ++s)
        {
            const float polar = kPi * ring / rings;
            const float a = 2 * kPi * s / segments;
            const float unit[3] = {std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)};
            float n[3] = {unit[0] / r[0], unit[1] / r[1], unit[2] / r[2]};
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            subMesh.vertices.push_back(MakeVertex(c[0] + r[0] * unit[0], c[1] + r[1] * unit[1], c[2] + r[2] * unit[2],
                                                  n[0] / length, n[1] / length, n[2] / length,
                                                  static_cast<float>(s) / segments, static_cast<float>(ring) / rings));
        }
    const int stride = segments + 1;
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s)
        {
            const int v00 = first + ring * stride + s, v10 = v00 + 1, v01 = v00 + stride, v11 = v01 + 1;
            if (ring > 0)
                subMesh.triangles.push_back({v00, v10, v11});
            if (ring < rings - 1)
                subMesh.triangles.push_back({v00, v11, v01});
        }
    return true;
}

bool AddPose(std::istringstream& in, st_SubMesh& subMesh, const std::string& where)
{
    std::string name;
    float low[3], high[3], offset[3];
    if (!(in >> name >> low[0] >> low[1] >> low[2] >> high[0] >> high[1] >> high[2] >> offset[0] >> offset[1] >>
          offset[2]))
        return Fail(where, "pose needs NAME X0 Y0 Z0 X1 Y1 Z1 DX DY DZ");
    st_Pose* pose = nullptr;
    for (st_Pose& existing : subMesh.poses)
        if (existing.name == name)
            pose = &existing;
    if (!pose)
    {
        subMesh.poses.push_back({name, {}});
        pose = &subMesh.poses.back();
    }
    int moved = 0;
    for (size_t i = 0; i < subMesh.vertices.size(); ++i)
    {
        const float* p = subMesh.vertices[i].position;
        bool inside = true;
        for (int axis = 0; axis < 3; ++axis)
            inside = inside && p[axis] >= std::min(low[axis], high[axis]) && p[axis] <= std::max(low[axis], high[axis]);
        if (!inside)
            continue;
        auto& total = pose->offsets[static_cast<int>(i)];
        for (int axis = 0; axis < 3; ++axis)
            total[axis] += offset[axis];
        ++moved;
    }
    if (moved == 0)
        return Fail(where, "pose '" + name + "' moves no vertex of the submesh");
    return true;
}

struct st_Description
{
    std::vector<st_SubMesh> subMeshes;
    st_MeshSkeleton skeleton;
};

bool ReadLines(const std::string& path, st_Description& description, int depth);

/** One line of a description; false (with a message) for a broken one. */
bool ReadLine(const std::string& line, const std::string& path, const std::string& where, st_Description& description,
              int depth)
{
    std::vector<st_SubMesh>& subMeshes = description.subMeshes;
    std::istringstream in(line);
    std::string command;
    if (!(in >> command) || command[0] == '#')
        return true;
    if (command == "include")
    {
        std::string file;
        if (!(in >> file))
            return Fail(where, "include needs a file");
        const size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        if (depth >= 8)
            return Fail(where, "includes nest too deep");
        return ReadLines(file[0] == '/' ? file : folder + file, description, depth + 1);
    }
    bool handled = false;
    std::string error;
    if (!description.skeleton.ReadLine(command, in, handled, error))
        return Fail(where, error);
    if (handled)
        return true;
    if (command == "submesh")
    {
        if (!subMeshes.empty())
            CloseGrid(subMeshes.back());
        subMeshes.emplace_back();
        if (!(in >> subMeshes.back().material))
            return Fail(where, "submesh needs a material name");
        return true;
    }
    if (subMeshes.empty())
        return Fail(where, "'" + command + "' before the first submesh");
    st_SubMesh& subMesh = subMeshes.back();
    if (command == "hole")
        return AddHole(in, subMesh, where);
    CloseGrid(subMesh);
    const size_t before = subMesh.vertices.size();
    bool ok = true;
    if (command == "indices")
    {
        int bits = 0;
        ok = (in >> bits) && (bits == 16 || bits == 32);
        if (!ok)
            return Fail(where, "indices takes 16 or 32");
        subMesh.wideIndices = bits == 32;
    }
    else if (command == "vertex")
        ok = AddVertex(in, subMesh, where);
    else if (command == "triangle")
    {
        std::array<int, 3> corners;
        if (!(in >> corners[0] >> corners[1] >> corners[2]))
            return Fail(where, "triangle needs A B C");
        subMesh.triangles.push_back(corners);
    }
    else if (command == "grid")
        ok = AddGrid(in, subMesh, where);
    else if (command == "box")
        ok = AddBox(in, subMesh, where);
    else if (command == "cylinder")
        ok = AddCylinder(in, subMesh, where);
    else if (command == "sphere")
        ok = AddSphere(in, subMesh, where);
    else if (command == "pose")
        ok = AddPose(in, subMesh, where);
    else
        return Fail(where, "unknown command '" + command + "'");
    for (size_t i = before; i < subMesh.vertices.size(); ++i)
        subMesh.vertices[i].bones = description.skeleton.Assign(subMesh.vertices[i].position);
    return ok;
}

bool ReadLines(const std::string& path, st_Description& description, int depth)
{
    std::ifstream file(path);
    if (!file)
        return Fail(path, "cannot be read");
    std::string line;
    int number = 0;
    while (std::getline(file, line))
    {
        ++number;
        if (!ReadLine(line, path, path + ":" + std::to_string(number), description, depth))
            return false;
    }
    return true;
}

bool ReadDescription(const std::string& path, st_Description& description)
{
    if (!ReadLines(path, description, 0))
        return false;
    if (description.subMeshes.empty())
        return Fail(path, "has no submesh");
    CloseGrid(description.subMeshes.back());
    if (!description.skeleton.name.empty() && description.skeleton.bones.empty())
        return Fail(path, "skeleton '" + description.skeleton.name + "' has no bone");
    return true;
}

bool CheckSubMesh(const st_SubMesh& subMesh, const std::string& path, bool skinned)
{
    const std::string where = path + ": submesh '" + subMesh.material + "'";
    if (subMesh.vertices.empty() || subMesh.triangles.empty())
        return Fail(where, "has no vertices or no triangles");
    for (const st_Vertex& vertex : subMesh.vertices)
        if (vertex.hasNormal != subMesh.vertices[0].hasNormal ||
            vertex.hasUv != subMesh.vertices[0].hasUv)
            return Fail(where, "some vertices have a normal or uv and others do not");
    const int count = static_cast<int>(subMesh.vertices.size());
    for (int i = 0; skinned && i < count; ++i)
        if (subMesh.vertices[i].bones.empty())
            return Fail(where, "vertex " + std::to_string(i) + " follows no bone (give 'weight' or 'blend' before it)");
    for (const auto& triangle : subMesh.triangles)
        for (const int index : triangle)
            if (index < 0 || index >= count)
                return Fail(where, "a triangle names vertex " + std::to_string(index) +
                                       " of " + std::to_string(count));
    return true;
}

// Text for an XML attribute value or comment.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
    {
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '-': escaped += escaped.empty() || escaped.back() != '-' ? "-" : "&#45;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

void WriteSubMesh(std::FILE* out, const st_SubMesh& subMesh)
{
    const bool wide = subMesh.wideIndices || subMesh.vertices.size() > 65535;
    std::fprintf(out,
                 "        <submesh material=\"%s\" usesharedvertices=\"false\" "
                 "use32bitindexes=\"%s\" operationtype=\"triangle_list\">\n",
                 Escaped(subMesh.material).c_str(), wide ? "true" : "false");
    std::fprintf(out, "            <faces count=\"%zu\">\n", subMesh.triangles.size());
    for (const auto& t : subMesh.triangles)
        std::fprintf(out, "                <face v1=\"%d\" v2=\"%d\" v3=\"%d\"/>\n", t[0], t[1], t[2]);
    std::fprintf(out, "            </faces>\n");
    const st_Vertex& first = subMesh.vertices[0];
    bool anyBones = false;
    for (const st_Vertex& v : subMesh.vertices)
        anyBones = anyBones || !v.bones.empty();
    // Skinning in software copies the buffers that hold positions and normals and writes only
    // those: texture coordinates of a skinned submesh go into a buffer of their own, as Ogre
    // lays out skinned meshes, or they come out undefined.
    const bool uvApart = anyBones && first.hasUv;
    std::fprintf(out, "            <geometry vertexcount=\"%zu\">\n", subMesh.vertices.size());
    std::fprintf(out, "                <vertexbuffer positions=\"true\" normals=\"%s\"",
                 first.hasNormal ? "true" : "false");
    if (first.hasUv && !uvApart)
        std::fprintf(out, " texture_coords=\"1\" texture_coord_dimensions_0=\"2\"");
    std::fprintf(out, ">\n");
    for (const st_Vertex& v : subMesh.vertices)
    {
        std::fprintf(out, "                    <vertex>\n");
        std::fprintf(out, "                        <position x=\"%.9g\" y=\"%.9g\" z=\"%.9g\"/>\n",
                     v.position[0], v.position[1], v.position[2]);
        if (v.hasNormal)
            std::fprintf(out, "                        <normal x=\"%.9g\" y=\"%.9g\" z=\"%.9g\"/>\n",
                         v.normal[0], v.normal[1], v.normal[2]);
        if (v.hasUv && !uvApart)
            std::fprintf(out, "                        <texcoord u=\"%.9g\" v=\"%.9g\"/>\n",
                         v.uv[0], v.uv[1]);
        std::fprintf(out, "                    </vertex>\n");
    }
    std::fprintf(out, "                </vertexbuffer>\n");
    if (uvApart)
    {
        std::fprintf(out, "                <vertexbuffer texture_coords=\"1\" texture_coord_dimensions_0=\"2\">\n");
        for (const st_Vertex& v : subMesh.vertices)
            std::fprintf(out,
                         "                    <vertex>\n"
                         "                        <texcoord u=\"%.9g\" v=\"%.9g\"/>\n"
                         "                    </vertex>\n",
                         v.uv[0], v.uv[1]);
        std::fprintf(out, "                </vertexbuffer>\n");
    }
    std::fprintf(out, "            </geometry>\n");
    if (anyBones)
    {
        std::fprintf(out, "            <boneassignments>\n");
        for (size_t i = 0; i < subMesh.vertices.size(); ++i)
            for (const auto& bone : subMesh.vertices[i].bones)
                std::fprintf(out,
                             "                <vertexboneassignment vertexindex=\"%zu\" boneindex=\"%d\" "
                             "weight=\"%.9g\"/>\n",
                             i, bone.first, bone.second);
        std::fprintf(out, "            </boneassignments>\n");
    }
    std::fprintf(out, "        </submesh>\n");
}

void WritePoses(std::FILE* out, const std::vector<st_SubMesh>& subMeshes)
{
    bool any = false;
    for (const st_SubMesh& subMesh : subMeshes)
        any = any || !subMesh.poses.empty();
    if (!any)
        return;
    std::fprintf(out, "    <poses>\n");
    for (size_t index = 0; index < subMeshes.size(); ++index)
        for (const st_Pose& pose : subMeshes[index].poses)
        {
            std::fprintf(out, "        <pose target=\"submesh\" index=\"%zu\" name=\"%s\">\n", index,
                         Escaped(pose.name).c_str());
            for (const auto& offset : pose.offsets)
                std::fprintf(out, "            <poseoffset index=\"%d\" x=\"%.9g\" y=\"%.9g\" z=\"%.9g\"/>\n",
                             offset.first, offset.second[0], offset.second[1], offset.second[2]);
            std::fprintf(out, "        </pose>\n");
        }
    std::fprintf(out, "    </poses>\n");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: vrel_makemesh DESCRIPTION.txt OUTPUT.mesh.xml\n");
        return 2;
    }
    st_Description description;
    if (!ReadDescription(argv[1], description))
        return 1;
    const st_MeshSkeleton& skeleton = description.skeleton;
    for (const st_SubMesh& subMesh : description.subMeshes)
        if (!CheckSubMesh(subMesh, argv[1], !skeleton.name.empty()))
            return 1;
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out)
    {
        Fail(argv[2], "cannot be written");
        return 1;
    }
    std::fprintf(out, "<!-- Made by vrel_makemesh from %s; remake it instead of editing. -->\n",
                 Escaped(argv[1]).c_str());
    std::fprintf(out, "<mesh>\n    <submeshes>\n");
    for (const st_SubMesh& subMesh : description.subMeshes)
        WriteSubMesh(out, subMesh);
    std::fprintf(out, "    </submeshes>\n");
    if (!skeleton.name.empty())
        std::fprintf(out, "    <skeletonlink name=\"%s.skeleton\"/>\n", Escaped(skeleton.name).c_str());
    WritePoses(out, description.subMeshes);
    std::fprintf(out, "</mesh>\n");
    const bool written = std::fclose(out) == 0;
    if (!written)
    {
        Fail(argv[2], "cannot be written");
        return 1;
    }
    if (skeleton.name.empty())
        return 0;
    const std::string output = argv[2];
    const size_t slash = output.find_last_of('/');
    std::string error;
    if (!skeleton.Write(slash == std::string::npos ? "" : output.substr(0, slash + 1), error))
    {
        Fail(argv[2], error);
        return 1;
    }
    return 0;
}
