/*
 * Parses the text commands that describe a skeleton (bones, animations, keys and vertex weighting)
 * and writes the result as skeleton XML files. ReadLine dispatches a command to a helper that
 * validates it and changes the skeleton only once the whole line has passed. Order matters: the
 * skeleton name comes first, a parent comes before its children, and a key belongs to the
 * animation read last. Bones are referred to by their index in the bone list, which grows only at
 * its end, so stored indices stay valid. Assign turns the current weighting into bone weights for
 * a position, and Write emits one file per distinct animation target, each with the complete bone
 * list.
 */
#include "MakeMeshSkeleton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

namespace
{
const float kPi = 3.14159265358979f;

using Quaternion = std::array<float, 4>; // w x y z

// Builds a unit quaternion from an axis of any length and an angle in degrees.
Quaternion AxisAngle(const float axis[3], float degrees)
{
    const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // A zero axis has no direction and would divide by zero below, so it counts as no rotation.
    if (length == 0)
        return {1, 0, 0, 0};
    // A quaternion holds half the angle, hence 360 rather than 180: 90 degrees gives about 0.785
    // radians.
    const float half = degrees * kPi / 360.0f;
    const float s = std::sin(half) / length;
    return {std::cos(half), axis[0] * s, axis[1] * s, axis[2] * s};
}

// Hamilton product. With Rotate, the combined rotation applies b first and then a, so the order of
// arguments matters.
Quaternion Multiply(const Quaternion& a, const Quaternion& b)
{
    return {a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3], a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
            a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1], a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0]};
}

// This equals the inverse only for unit quaternions, which is what LocalPose relies on.
Quaternion Conjugate(const Quaternion& q) { return {q[0], -q[1], -q[2], -q[3]}; }

std::array<float, 3> Rotate(const Quaternion& q, const float v[3])
{
    // The vector travels as a quaternion with w = 0 through q * v * conjugate(q). With a unit q
    // its length is kept and w comes back as 0 apart from rounding.
    const Quaternion p = Multiply(Multiply(q, {0, v[0], v[1], v[2]}), Conjugate(q));
    return {p[1], p[2], p[3]};
}

/** The bone's position and rotation in its parent's space. */
void LocalPose(const st_MeshSkeleton& skeleton, const st_MeshBone& bone, std::array<float, 3>& position,
               Quaternion& rotation)
{
    const Quaternion own = {bone.rotation[0], bone.rotation[1], bone.rotation[2], bone.rotation[3]};
    // Without a parent the bone's own values are already the local pose.
    if (bone.parent < 0)
    {
        position = {bone.position[0], bone.position[1], bone.position[2]};
        rotation = own;
        return;
    }
    const st_MeshBone& parent = skeleton.bones[bone.parent];
    // Bones are stored in the space of the whole skeleton, so undoing the parent's rotation brings
    // both the offset and the child's rotation into parent space. For example, with a parent at
    // (0, 1, 0) turned 90 degrees about z and a child at (0, 3, 0), the offset (0, 2, 0) becomes
    // the local position (2, 0, 0).
    const Quaternion back = Conjugate({parent.rotation[0], parent.rotation[1], parent.rotation[2], parent.rotation[3]});
    const float offset[3] = {bone.position[0] - parent.position[0], bone.position[1] - parent.position[1],
                             bone.position[2] - parent.position[2]};
    position = Rotate(back, offset);
    rotation = Multiply(back, own);
}

// Adds one bone. Position and turn are given in skeleton space, not relative to the parent;
// LocalPose converts them when writing.
bool ReadBoneLine(std::istringstream& in, st_MeshSkeleton& skeleton, std::string& error)
{
    st_MeshBone bone;
    std::string parent;
    if (!(in >> bone.name >> parent >> bone.position[0] >> bone.position[1] >> bone.position[2]))
    {
        error = "bone needs NAME PARENT X Y Z ('-' for no parent) [turn AX AY AZ DEGREES]";
        return false;
    }
    std::string word;
    if (in >> word)
    {
        float axis[3];
        float degrees;
        if (word != "turn" || !(in >> axis[0] >> axis[1] >> axis[2] >> degrees))
        {
            error = "bone needs NAME PARENT X Y Z ('-' for no parent) [turn AX AY AZ DEGREES]";
            return false;
        }
        const Quaternion q = AxisAngle(axis, degrees);
        for (int i = 0; i < 4; ++i)
            bone.rotation[i] = q[i];
    }
    // Names must be unique because keys, weights and the written hierarchy all identify a bone by
    // name, and FindBone returns just the first match.
    if (skeleton.FindBone(bone.name) >= 0)
    {
        error = "bone '" + bone.name + "' twice";
        return false;
    }
    if (parent != "-")
    {
        // The new bone is not in the list yet, so a parent can only be an earlier bone. This rules
        // out a bone being its own parent and any cycle.
        bone.parent = skeleton.FindBone(parent);
        if (bone.parent < 0)
        {
            error = "bone '" + bone.name + "' names the unknown parent '" + parent + "'";
            return false;
        }
    }
    skeleton.bones.push_back(bone);
    return true;
}

// Adds one keyframe to the animation read last, in the track of the named bone.
bool ReadKeyLine(std::istringstream& in, st_MeshSkeleton& skeleton, std::string& error)
{
    std::string bone;
    st_MeshKey key;
    if (skeleton.animations.empty())
    {
        error = "key before the first animation";
        return false;
    }
    if (!(in >> bone >> key.time))
    {
        error = "key needs BONE TIME";
        return false;
    }
    const int index = skeleton.FindBone(bone);
    if (index < 0)
    {
        error = "key names the unknown bone '" + bone + "'";
        return false;
    }
    st_MeshAnimation& animation = skeleton.animations.back();
    if (key.time < 0 || key.time > animation.length)
    {
        error = "key time outside the animation";
        return false;
    }
    // The parts may come in any order and each is optional; one left out keeps the default of
    // st_MeshKey, and a repeated one overwrites the earlier values. An unknown word leaves ok
    // false and ends in the same error as bad numbers.
    std::string word;
    while (in >> word)
    {
        bool ok = false;
        if (word == "move")
            ok = static_cast<bool>(in >> key.move[0] >> key.move[1] >> key.move[2]);
        else if (word == "turn")
            ok = static_cast<bool>(in >> key.axis[0] >> key.axis[1] >> key.axis[2] >> key.degrees);
        else if (word == "scale")
            ok = static_cast<bool>(in >> key.scale[0] >> key.scale[1] >> key.scale[2]);
        if (!ok)
        {
            error = "key takes 'move X Y Z', 'turn AX AY AZ DEGREES' and 'scale X Y Z' after BONE TIME";
            return false;
        }
    }
    std::vector<st_MeshKey>& keys = animation.tracks[index];
    // Times must strictly increase within one bone's track, so after a key at 0.5 another at 0.5
    // is refused. Keys of different bones may be interleaved freely.
    if (!keys.empty() && keys.back().time >= key.time)
    {
        error = "keys of a bone must come in time order";
        return false;
    }
    keys.push_back(key);
    return true;
}

// Handles both 'weight', a fixed share for one or two bones, and 'blend', a share that changes
// along an axis. Either one replaces the previous weighting as a whole.
bool ReadWeightLine(const std::string& command, std::istringstream& in, st_MeshSkeleton& skeleton,
                    std::string& error)
{
    st_MeshWeighting weighting;
    std::string first;
    std::string second;
    if (command == "weight")
    {
        if (!(in >> first))
        {
            error = "weight needs BONE [BONE2 WEIGHT2]";
            return false;
        }
        // The second bone is optional, but once it is named its weight must follow. If it is
        // absent, second stays empty and becomes -1 below.
        if (in >> second && !(in >> weighting.secondWeight))
        {
            error = "weight needs BONE [BONE2 WEIGHT2]";
            return false;
        }
    }
    else
    {
        std::string axis;
        // Equal FROM and TO are refused because Assign divides by their difference. FROM may be
        // larger than TO.
        if (!(in >> axis >> weighting.from >> weighting.to >> first >> second) || axis.size() != 1 ||
            axis.find_first_of("xyz") != 0 || weighting.from == weighting.to)
        {
            error = "blend needs AXIS (x, y or z) FROM TO BONE_AT_FROM BONE_AT_TO with FROM other than TO";
            return false;
        }
        // Turns the letter into an index into a position: x is 0, y is 1, z is 2.
        weighting.axis = axis[0] - 'x';
    }
    weighting.bone = skeleton.FindBone(first);
    weighting.second = second.empty() ? -1 : skeleton.FindBone(second);
    if (weighting.bone < 0 || (!second.empty() && weighting.second < 0))
    {
        error = command + " names an unknown bone";
        return false;
    }
    if (weighting.secondWeight < 0 || weighting.secondWeight > 1)
    {
        error = "weight takes a second weight from 0 to 1";
        return false;
    }
    skeleton.weighting = weighting;
    return true;
}

void WriteKey(std::FILE* out, const st_MeshKey& key)
{
    float axis[3] = {key.axis[0], key.axis[1], key.axis[2]};
    const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // A key without a turn axis still has to write a direction, so y stands in for the zero
    // vector.
    if (length == 0)
    {
        axis[0] = 0;
        axis[1] = 1;
        axis[2] = 0;
    }
    // Nine significant digits are enough to read a float back exactly.
    std::fprintf(out, "                        <keyframe time=\"%.9g\">\n", key.time);
    std::fprintf(out, "                            <translate x=\"%.9g\" y=\"%.9g\" z=\"%.9g\"/>\n", key.move[0],
                 key.move[1], key.move[2]);
    // Keys hold degrees while the file gets radians, so 180 is written as about 3.14159.
    std::fprintf(out,
                 "                            <rotate angle=\"%.9g\"><axis x=\"%.9g\" y=\"%.9g\" z=\"%.9g\"/>"
                 "</rotate>\n",
                 key.degrees * kPi / 180.0f, axis[0], axis[1], axis[2]);
    std::fprintf(out, "                            <scale x=\"%.9g\" y=\"%.9g\" z=\"%.9g\"/>\n", key.scale[0],
                 key.scale[1], key.scale[2]);
    std::fprintf(out, "                        </keyframe>\n");
}

// Writes one skeleton file to path. The file argument selects the animations by their target, with
// an empty string selecting those of the main skeleton; bones and hierarchy are written
// regardless.
bool WriteFile(const st_MeshSkeleton& skeleton, const std::string& file, const std::string& path,
               std::string& error)
{
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out)
    {
        error = path + " cannot be written";
        return false;
    }
    std::fprintf(out, "<!-- Made by vrel_makemesh; remake it instead of editing. -->\n<skeleton>\n    <bones>\n");
    for (size_t i = 0; i < skeleton.bones.size(); ++i)
    {
        const st_MeshBone& bone = skeleton.bones[i];
        std::array<float, 3> position;
        Quaternion rotation;
        LocalPose(skeleton, bone, position, rotation);
        // Rounding in the products can push w slightly past 1, where acos would return NaN.
        const float w = std::max(-1.0f, std::min(1.0f, rotation[0]));
        const float angle = 2 * std::acos(w);
        // This is the sine of the half angle, used to recover the unit axis. For w = 0.7071 the
        // angle is about 1.5708 and s about 0.7071.
        const float s = std::sqrt(std::max(0.0f, 1 - w * w));
        // Near zero rotation the division would blow up and the axis hardly matters, so y is used
        // instead.
        const float axis[3] = {s > 1e-6f ? rotation[1] / s : 0, s > 1e-6f ? rotation[2] / s : 1,
                               s > 1e-6f ? rotation[3] / s : 0};
        std::fprintf(out, "        <bone id=\"%zu\" name=\"%s\">\n", i, bone.name.c_str());
        std::fprintf(out, "            <position x=\"%.9g\" y=\"%.9g\" z=\"%.9g\"/>\n", position[0], position[1],
                     position[2]);
        std::fprintf(out, "            <rotation angle=\"%.9g\"><axis x=\"%.9g\" y=\"%.9g\" z=\"%.9g\"/></rotation>\n",
                     angle, axis[0], axis[1], axis[2]);
        std::fprintf(out, "        </bone>\n");
    }
    std::fprintf(out, "    </bones>\n    <bonehierarchy>\n");
    for (const st_MeshBone& bone : skeleton.bones)
    {
        if (bone.parent >= 0)
            std::fprintf(out, "        <boneparent bone=\"%s\" parent=\"%s\"/>\n", bone.name.c_str(),
                         skeleton.bones[bone.parent].name.c_str());
    }
    std::fprintf(out, "    </bonehierarchy>\n    <animations>\n");
    for (const st_MeshAnimation& animation : skeleton.animations)
    {
        // Animations meant for another file are skipped here and written by the call for that
        // file.
        if (animation.file != file)
            continue;
        std::fprintf(out, "        <animation name=\"%s\" length=\"%.9g\">\n            <tracks>\n",
                     animation.name.c_str(), animation.length);
        for (const auto& track : animation.tracks)
        {
            std::fprintf(out, "                <track bone=\"%s\">\n                    <keyframes>\n",
                         skeleton.bones[track.first].name.c_str());
            for (const st_MeshKey& key : track.second)
                WriteKey(out, key);
            std::fprintf(out, "                    </keyframes>\n                </track>\n");
        }
        std::fprintf(out, "            </tracks>\n        </animation>\n");
    }
    std::fprintf(out, "    </animations>\n</skeleton>\n");
    // Output is buffered, so a full disk may show up only when closing flushes it.
    if (std::fclose(out) != 0)
    {
        error = path + " cannot be written";
        return false;
    }
    return true;
}
} // namespace

// Linear search by exact name; returns -1 when nothing matches.
int st_MeshSkeleton::FindBone(const std::string& bone) const
{
    for (size_t i = 0; i < bones.size(); ++i)
    {
        if (bones[i].name == bone)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns false only for a faulty line, with error set. A command that does not belong to
// skeletons returns true with handled false, leaving the stream unread for the caller.
bool st_MeshSkeleton::ReadLine(const std::string& command, std::istringstream& in, bool& handled,
                               std::string& error)
{
    handled = true;
    if (command == "skeleton")
    {
        if (!(in >> name))
        {
            error = "skeleton needs a name";
            return false;
        }
        return true;
    }
    if (command != "bone" && command != "animation" && command != "key" && command != "weight" &&
        command != "blend")
    {
        handled = false;
        return true;
    }
    if (name.empty())
    {
        error = "'" + command + "' before 'skeleton'";
        return false;
    }
    if (command == "bone")
        return ReadBoneLine(in, *this, error);
    if (command == "key")
        return ReadKeyLine(in, *this, error);
    if (command == "weight" || command == "blend")
        return ReadWeightLine(command, in, *this, error);
    st_MeshAnimation animation;
    std::string word;
    // The target file is optional, but any extra word must be 'file' followed by a name.
    if (!(in >> animation.name >> animation.length) || animation.length <= 0 ||
        ((in >> word) && (word != "file" || !(in >> animation.file))))
    {
        error = "animation needs NAME LENGTH (above 0) [file SKELETON]";
        return false;
    }
    // Naming the skeleton itself means the main file, which is represented by an empty string.
    // WriteFile selects on that form.
    if (animation.file == name)
        animation.file.clear();
    // Names must be unique across all target files, not just within one.
    for (const st_MeshAnimation& other : animations)
    {
        if (other.name == animation.name)
        {
            error = "animation '" + animation.name + "' twice";
            return false;
        }
    }
    animations.push_back(animation);
    return true;
}

// Returns bone and weight pairs that add up to 1, or an empty result while no weighting has been
// read. Bones with weight zero are left out.
MeshAssignment st_MeshSkeleton::Assign(const float position[3]) const
{
    const st_MeshWeighting& w = weighting;
    if (w.bone < 0)
        return {};
    if (w.axis >= 0)
    {
        // Gives 0 at FROM and 1 at TO, clamped outside that range. It works in either direction:
        // from 2 to 0, a coordinate of 1.5 gives t = 0.25, so the first bone gets 0.75 and the
        // second 0.25.
        float t = (position[w.axis] - w.from) / (w.to - w.from);
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        if (t == 0)
            return {{w.bone, 1.0f}};
        if (t == 1)
            return {{w.second, 1.0f}};
        return {{w.bone, 1.0f - t}, {w.second, t}};
    }
    if (w.second < 0 || w.secondWeight == 0)
        return {{w.bone, 1.0f}};
    if (w.secondWeight == 1)
        return {{w.second, 1.0f}};
    return {{w.bone, 1.0f - w.secondWeight}, {w.second, w.secondWeight}};
}

// Stops at the first file that fails; files written before it remain.
bool st_MeshSkeleton::Write(const std::string& folder, std::string& error) const
{
    // The set merges animations sharing a target into one file. The skeleton's own name is always
    // in it, so the main file is written even without animations.
    std::set<std::string> files = {name};
    for (const st_MeshAnimation& animation : animations)
    {
        if (!animation.file.empty())
            files.insert(animation.file);
    }
    for (const std::string& file : files)
    {
        // The folder is prepended unchanged, so it must already end in a separator.
        const std::string path = folder + file + ".skeleton.xml";
        if (!WriteFile(*this, file == name ? "" : file, path, error))
            return false;
    }
    return true;
}
