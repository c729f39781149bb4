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
 */
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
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
};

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

bool ReadDescription(const std::string& path, std::vector<st_SubMesh>& subMeshes)
{
    std::ifstream file(path);
    if (!file)
        return Fail(path, "cannot be read");
    std::string line;
    int number = 0;
    while (std::getline(file, line))
    {
        ++number;
        const std::string where = path + ":" + std::to_string(number);
        std::istringstream in(line);
        std::string command;
        if (!(in >> command) || command[0] == '#')
            continue;
        if (command == "submesh")
        {
            if (!subMeshes.empty())
                CloseGrid(subMeshes.back());
            subMeshes.emplace_back();
            if (!(in >> subMeshes.back().material))
                return Fail(where, "submesh needs a material name");
            continue;
        }
        if (subMeshes.empty())
            return Fail(where, "'" + command + "' before the first submesh");
        st_SubMesh& subMesh = subMeshes.back();
        if (command == "hole")
        {
            if (!AddHole(in, subMesh, where))
                return false;
            continue;
        }
        CloseGrid(subMesh);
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
        else
            return Fail(where, "unknown command '" + command + "'");
        if (!ok)
            return false;
    }
    if (subMeshes.empty())
        return Fail(path, "has no submesh");
    CloseGrid(subMeshes.back());
    return true;
}

bool CheckSubMesh(const st_SubMesh& subMesh, const std::string& path)
{
    const std::string where = path + ": submesh '" + subMesh.material + "'";
    if (subMesh.vertices.empty() || subMesh.triangles.empty())
        return Fail(where, "has no vertices or no triangles");
    for (const st_Vertex& vertex : subMesh.vertices)
        if (vertex.hasNormal != subMesh.vertices[0].hasNormal ||
            vertex.hasUv != subMesh.vertices[0].hasUv)
            return Fail(where, "some vertices have a normal or uv and others do not");
    const int count = static_cast<int>(subMesh.vertices.size());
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
    std::fprintf(out, "            <geometry vertexcount=\"%zu\">\n", subMesh.vertices.size());
    std::fprintf(out, "                <vertexbuffer positions=\"true\" normals=\"%s\"",
                 first.hasNormal ? "true" : "false");
    if (first.hasUv)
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
        if (v.hasUv)
            std::fprintf(out, "                        <texcoord u=\"%.9g\" v=\"%.9g\"/>\n",
                         v.uv[0], v.uv[1]);
        std::fprintf(out, "                    </vertex>\n");
    }
    std::fprintf(out, "                </vertexbuffer>\n            </geometry>\n        </submesh>\n");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: vrel_makemesh DESCRIPTION.txt OUTPUT.mesh.xml\n");
        return 2;
    }
    std::vector<st_SubMesh> subMeshes;
    if (!ReadDescription(argv[1], subMeshes))
        return 1;
    for (const st_SubMesh& subMesh : subMeshes)
        if (!CheckSubMesh(subMesh, argv[1]))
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
    for (const st_SubMesh& subMesh : subMeshes)
        WriteSubMesh(out, subMesh);
    std::fprintf(out, "    </submeshes>\n</mesh>\n");
    const bool written = std::fclose(out) == 0;
    if (!written)
        Fail(argv[2], "cannot be written");
    return written ? 0 : 1;
}
