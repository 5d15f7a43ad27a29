// lwhost's scripted tool runs.
#include "standins/lightwave/cli/LwHostScript.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "standins/lightwave/LwHostForm.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "standins/lightwave/cli/LwHostViewSteps.h"

namespace {
// A type or tag id as its four characters.
std::string Code(std::uint32_t id)
{
    // The highest byte comes first: 0x46414345 gives "FACE", from 0x46, 0x41, 0x43 and 0x45. Bytes
    // go out as they are, so an id with unprintable bytes prints them raw.
    std::string c;
    for (int shift = 24; shift >= 0; shift -= 8) c += char((id >> shift) & 0xff);
    return c;
}

// The highest seq of the live polygons, 0 when there are none. The mouse steps take it before they
// call the tool and hand it to PrintWritten afterwards, which relies on new polygons getting a
// higher seq than the ones before them.
std::uint64_t LastSeq(const LwHost& host)
{
    std::uint64_t last = 0;
    for (const LwCorePolygon* p : host.polygons.Live()) last = p->seq > last ? p->seq : last;
    return last;
}

// Every live polygon made after seq after: "written TYPE" and its tags as ID=value.
void PrintWritten(const LwHost& host, std::uint64_t after)
{
    for (const LwCorePolygon* p : host.polygons.Live()) {
        // Only seq decides: an older polygon whose tags the step changed is not printed, and one
        // the step removed is no longer in Live.
        if (p->seq <= after) continue;
        std::printf("written %s", Code(p->type).c_str());
        for (const auto& [id, value] : p->tags) std::printf(" %s=%s", Code(id).c_str(), value.c_str());
        std::printf("\n");
    }
}
// Names are lower case, and axis keeps its value for an unknown one. "perspective" is refused
// here, so the mouse steps test for it before they call this, and draw does not take it.
bool ViewAxis(const std::string& name, int& axis)
{
    if (name == "side" || name == "right") axis = kLwAxisSide;
    else if (name == "top") axis = kLwAxisTop;
    else if (name == "front") axis = kLwAxisFront;
    else return false;
    return true;
}

// Base 0 lets the prefix choose the base: "0x1F" and "31" both give 31, while a leading zero means
// octal, so "010" gives 8.
bool ParseId(const std::string& text, std::uint32_t& id)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 0);
    // Empty text needs its own test, since strtoul then stops on the terminator as it does after a
    // good number. Stopping earlier refuses "12ab". The upper limit matters where unsigned long
    // has 64 bits: the cast would turn 0x100000001 into 1.
    if (text.empty() || !end || *end != '\0' || v > 0xFFFFFFFFul) return false;
    id = std::uint32_t(v);
    return true;
}
// "box x0 y0 z0 x1 y1 z1": a selected box of six quads between the two corners.
bool BoxStep(LwHost& host, std::istringstream& row, std::string& why)
{
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    if (!(row >> lo[0] >> lo[1] >> lo[2] >> hi[0] >> hi[1] >> hi[2])) {
        why = "box needs two corners";
        return false;
    }
    // "open-top" leaves the face at the top (y = hi) out; "surface NAME" puts the faces on NAME.
    bool openTop = false;
    // The options may come in either order. "surface" with no name after it fails the read in its
    // condition and so ends in the same error as an unknown word.
    std::string word, surface = "Default";
    while (row >> word) {
        if (word == "open-top") openTop = true;
        else if (word == "surface" && row >> surface) continue;
        else {
            why = "box takes open-top and surface NAME";
            return false;
        }
    }
    LwMeshBuilder b(host.polygons);
    b.WithSurface(surface);
    for (LwPolygonHandle f : b.Box({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]})) {
        // A face is the top one when all its corners have exactly the y of the second corner. For
        // a box from y 0 to y 1 a side face has corners at y 0 and fails. When both corners have
        // the same y every face passes, and open-top removes them all.
        bool top = true;
        for (LwPntID id : static_cast<const LwCorePolygon*>(f)->ids)
            top = top && static_cast<const LwCorePoint*>(id)->xyz[1] == hi[1];
        if (openTop && top) host.polygons.RemovePolygon(f);
        else b.SelectPolygon(f);
    }
    std::printf("box %g %g %g %g %g %g%s\n", lo[0], lo[1], lo[2], hi[0], hi[1], hi[2], openTop ? " open-top" : "");
    return true;
}
}  // namespace

std::string WireText(const LwRecWireDraw& draw)
{
    std::string out;
    // Holds the longest line of numbers, about 90 characters. The text of a label has no such
    // bound, so it is appended to out directly and never passes through buf.
    char buf[160];
    for (const LwRecWireDraw::Call& c : draw.calls) {
        const char kind = c.primitive == LwRecWireDraw::MoveTo   ? 'M'
                          : c.primitive == LwRecWireDraw::LineTo ? 'L'
                          : c.primitive == LwRecWireDraw::Circle ? 'C'
                                                                 : 'T';
        // Seventeen digits are enough to read a double back exactly, nine for a float, so the
        // radius is written more finely than the positions.
        if (kind == 'C')
            std::snprintf(buf, sizeof buf, "C %.9g %.9g %.9g %.17g %d", c.pos[0], c.pos[1], c.pos[2], c.radius,
                          c.value);
        else std::snprintf(buf, sizeof buf, "%c %.9g %.9g %.9g %d", kind, c.pos[0], c.pos[1], c.pos[2], c.value);
        out += buf;
        if (kind == 'T' && !c.text.empty()) {
            // One line: a break in the text becomes a space.
            std::string text = c.text;
            for (char& ch : text)
                if (ch == '\n' || ch == '\r') ch = ' ';
            out += ' ' + text;
        }
        out += '\n';
    }
    return out;
}

// Steps that need no tool come first, then the view steps, then those that need an active one. A
// failure stops at once, and what earlier steps did to host stays. Leaving the function destroys
// run, which ends a still active tool without keep, so an open build survives only through
// "accept" or "end keep".
bool RunLwHostScript(LwHost& host, const std::string& text, std::string& error)
{
    std::istringstream in(text);
    std::string lineText;
    int number = 0;
    std::unique_ptr<LwToolRun> run;
    // Borrowed, not owned: the forms go with the tool's done callback, so this is cleared there
    // and on a new activation. Steps that use it need a panel step first.
    LwHostForm* form = nullptr;
    LwHostForm* lastForm = nullptr;  // the last form made: kept (destroyed) after its tool is done
    LwHostViews views;
    LwVec3 downAt = {0, 0, 0};  // the last down's point: drags and moves carry their movement from it
    int dragHandle = 0;         // the handle under the mouse after the last down: the drags adjust it
    // Always false, so that a step can return its result directly. The number counts from 1 and
    // includes blank and comment lines, and so matches what an editor shows.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, lineText)) {
        ++number;
        // The cut is made before any word is read, so a '#' inside a file name, a label or an
        // answer starts a comment too.
        const std::size_t hash = lineText.find('#');
        if (hash != std::string::npos) lineText.resize(hash);
        std::istringstream row(lineText);
        std::string verb;
        if (!(row >> verb)) continue;
        if (verb == "activate") {
            std::string server;
            if (!(row >> server)) return fail("activate needs a server name");
            // Only an active run blocks this. One that has finished is replaced, and the counts of
            // builds, commits and rollbacks start again from 0 with the new run.
            if (run && run->IsActive()) return fail("a tool is still active");
            run = std::make_unique<LwToolRun>(host);
            form = nullptr;
            const int answer = run->Activate(server.c_str(), 4);
            std::printf("activate %s: %d\n", server.c_str(), answer);
            // The printed answer does not decide alone: a tool runs when it answered 0 and also
            // filled its callbacks. Printing comes first so that the answer is still seen when the
            // script stops here.
            if (!run->IsActive()) return fail("the tool did not start");
            continue;
        }
        if (verb == "cube") {
            double p[3] = {0, 0, 0}, size = 1;
            if (!(row >> p[0] >> p[1] >> p[2] >> size)) return fail("cube needs a corner and a size");
            LwMeshBuilder b(host.polygons);
            // The size is added to the corner on each axis: "cube 1 0 0 2" spans x 1 to 3, y 0 to
            // 2 and z 0 to 2.
            for (LwPolygonHandle f : b.Box({p[0], p[1], p[2]}, {p[0] + size, p[1] + size, p[2] + size}))
                b.SelectPolygon(f);
            std::printf("cube %g %g %g %g\n", p[0], p[1], p[2], size);
            continue;
        }
        if (verb == "box") {
            std::string why;
            if (!BoxStep(host, row, why)) return fail(why);
            continue;
        }
        if (verb == "face") {
            std::vector<LwMeshBuilder::P3> points;
            LwMeshBuilder::P3 p{};
            while (row >> p[0] >> p[1] >> p[2]) points.push_back(p);
            // Reading stops at the first incomplete triple, so ten numbers give three points and
            // the tenth is dropped.
            if (points.size() < 3) return fail("face needs three points or more");
            LwMeshBuilder b(host.polygons);
            b.SelectPolygon(b.PolygonAt(LwMeshBuilder::kFace, points));
            std::printf("face: %zu points\n", points.size());
            continue;
        }
        if (verb == "deselect" || verb == "delete-selected") {
            LwMeshBuilder b(host.polygons);
            // Gathered before any polygon is changed, so the walk over Live does not depend on
            // what a removal does to the list.
            std::vector<LwCorePolygon*> selected;
            for (LwCorePolygon* pol : host.polygons.Live())
                if (pol->flags & kLwFlagSelected) selected.push_back(pol);
            for (LwCorePolygon* pol : selected) {
                if (verb == "deselect") b.SelectPolygon(pol, false);
                else host.polygons.RemovePolygon(pol);
            }
            std::printf("%s: %zu polygons\n", verb.c_str(), selected.size());
            continue;
        }
        if (verb == "answer-file") {
            std::string path;
            if (!(row >> path)) return fail("answer-file needs a file");
            // Queued for a request still to come, so this step must stand before the one that
            // opens the requester. The path ends at the first blank.
            host.fileAnswers.push_back({true, path});
            std::printf("answer-file %s\n", path.c_str());
            continue;
        }
        if (verb == "answer-text") {
            // The next text requester's answer: the rest of the line (cancel when it is empty).
            std::string typed;
            // Leading blanks are skipped and later ones kept. With nothing left to read, typed
            // stays empty and the flag queued with it is false, which is the cancel.
            std::getline(row >> std::ws, typed);
            host.textAnswers.push_back({!typed.empty(), typed});
            std::printf("answer-text %s\n", typed.c_str());
            continue;
        }
        if (verb == "command") {
            std::string server;
            if (!(row >> server)) return fail("command needs a server name");
            // A run of its own, so a tool that is active in run keeps its state. The answer is
            // printed and does not stop the script, not even the -1 for an unknown server.
            LwToolRun command(host);
            std::printf("command %s: %d\n", server.c_str(), command.Command(server.c_str()));
            for (const LwHost::Message& m : host.Messages())
                std::printf("message %d: %s\n", int(m.kind), m.text.c_str());
            continue;
        }
        if (verb == "save") {
            std::string path, why;
            if (!(row >> path)) return fail("save needs a file");
            if (!host.SaveObject(path, why)) return fail("save: " + why);
            std::printf("save %s\n", path.c_str());
            continue;
        }
        bool handled = false;
        std::string why;
        // Comes before the test for an active tool because some of these steps work without one,
        // so run may be null here. False means the step was recognised and failed; handled left
        // false means the verb belongs to the steps below.
        if (!RunLwHostViewStep(host, run.get(), verb, row, views, handled, why)) return fail(why);
        if (handled) continue;
        if (verb == "press" && (!run || !run->IsActive()) && lastForm) {
            // A press on the form of a tool that is done: the host logs it, the module sees nothing.
            std::string idText;
            std::uint32_t id = 0;
            if (!(row >> idText) || !ParseId(idText, id)) return fail("press needs a control id");
            // The log's size before the press, so that only the lines this press adds are printed.
            // A refused press is a result here and does not fail the script, unlike a press
            // without a button while a tool is active.
            const std::size_t logged = host.formLog.size();
            const bool pressed = lastForm->Press(id);
            std::printf("press 0x%x: %s\n", id, pressed ? "done" : "refused");
            for (std::size_t k = logged; k < host.formLog.size(); ++k)
                std::printf("form log: %s\n", host.formLog[k].c_str());
            continue;
        }
        // Everything below uses run without testing it again. Without a tool, a misspelt verb
        // therefore gets this error and not "unknown step".
        if (!run || !run->IsActive()) return fail(verb + " without an active tool");
        if (verb == "panel") {
            form = run->Panel();
            // A panel step that yields no form leaves the earlier one in place for a press after
            // done.
            lastForm = form ? form : lastForm;
            std::printf("panel: %s\n", form ? "form" : "none");
        } else if (verb == "set" || verb == "press") {
            std::string idText, type;
            std::uint32_t id = 0;
            if (!(row >> idText) || !ParseId(idText, id)) return fail(verb + " needs a control id");
            if (!form) return fail(verb + " without a form");
            if (verb == "press") {
                const std::size_t shown = host.Messages().size();
                const bool pressed = form->Press(id);
                // The press may have changed the tool's values, so the host asks test as it does
                // after a mouse step. Doing it before the messages are printed includes those of a
                // rebuild.
                run->Step();
                std::printf("press 0x%x: %s\n", id, pressed ? "done" : "no button");
                for (std::size_t k = shown; k < host.Messages().size(); ++k)
                    std::printf("message %d: %s\n", int(host.Messages()[k].kind), host.Messages()[k].text.c_str());
                if (!pressed) return fail("no button");
                continue;
            }
            int answer = 0;
            if (!(row >> type)) return fail("set needs a type");
            if (type == "int") {
                int v = 0;
                if (!(row >> v)) return fail("set needs an integer");
                answer = form->Set(id, &v);
            } else if (type == "float") {
                double v = 0;
                if (!(row >> v)) return fail("set needs a number");
                answer = form->Set(id, &v);
            } else if (type == "vec") {
                double v[3] = {0, 0, 0};
                if (!(row >> v[0] >> v[1] >> v[2])) return fail("set needs three numbers");
                answer = form->Set(id, v);
            } else {
                return fail("set takes int, float or vec");
            }
            run->Step();
            std::printf("set 0x%x: %d\n", id, answer);
        } else if (verb == "down" || verb == "altdown" || verb == "drag" || verb == "up" || verb == "move") {
            std::string view;
            int axis = 0;
            double p[3] = {0, 0, 0}, pixel = 0.01;
            // "perspective" is the run's camera at (0, 0, 10) looking along -Z, the ray through the point.
            const bool perspective = (row >> view) && view == "perspective";
            if (!(perspective || ViewAxis(view, axis)) || !(row >> p[0] >> p[1] >> p[2]))
                return fail(verb + " needs a view and a point");
            // The perspective axis of -1 must not index the views, so it keeps 0.01. A number
            // after the point replaces either value; without one the failed read leaves pixel
            // alone: in a view set to 0.005, "down top 0 0 0" uses 0.005 and "down top 0 0 0 0.02"
            // uses 0.02.
            if (perspective) axis = -1;
            else pixel = views.view[axis].pixel;
            row >> pixel;
            LwToolEvent event = LwToolRun::ViewEvent(axis, {p[0], p[1], p[2]}, pixel);
            // Movement is measured from the last down, not from the previous drag: after a down at
            // x 1, drags to x 2 and x 3 carry 1 and 2. Before any down it is measured from the
            // origin.
            if (verb == "down" || verb == "altdown") downAt = {p[0], p[1], p[2]};
            else event = LwEventBuilder::Dragged(event, downAt);
            if (verb == "move") {
                run->Move(event);
                std::printf("move %s %g %g %g: builds %d\n", view.c_str(), p[0], p[1], p[2], run->builds);
                continue;
            }
            // Must be taken before the tool is called, or the polygons it commits would count as
            // old. A move has already returned and lists none.
            const std::uint64_t last = LastSeq(host);
            if (verb == "up") {
                run->Up(event);
                std::printf("up %s %g %g %g\n", view.c_str(), p[0], p[1], p[2]);
                PrintWritten(host, last);
                continue;
            }
            if (verb == "altdown") event.flags |= kLwToolFlagAltButton;
            int answer = 0;
            if (verb == "drag") {
                // Both slots get the drag, and each call applies the test rule, so one drag step
                // can lead to two builds.
                answer = run->Adjust(event, dragHandle);
                run->Move(event);
            } else {
                answer = run->Down(event);
                // Looked up after the down, since the down may create or shift the handles. The
                // index then holds for every drag until the next down, even when the mouse passes
                // over another handle.
                dragHandle = run->HandleAt(event);
            }
            std::printf("%s %s %g %g %g: %d, commits %d\n", verb.c_str(), view.c_str(), p[0], p[1], p[2], answer,
                        run->commits);
            PrintWritten(host, last);
        } else if (verb == "step") {
            std::printf("test %d\n", run->Step());
        } else if (verb == "build") {
            const char* why = run->Build();
            std::printf("build: %s\n", why ? why : "ok");
        } else if (verb == "draw") {
            std::string view, path;
            int axis = 0;
            double pixel = 0;
            if (!(row >> view) || !ViewAxis(view, axis) || !(row >> pixel >> path))
                return fail("draw needs a view, a pixel size and a file");
            LwRecWireDraw draw;
            draw.access.axis = axis;
            // The pixel size comes from the step itself; the one set by a view step is not used
            // here.
            draw.access.pxScale = pixel;
            run->Draw(draw);
            std::ofstream out(path, std::ios::binary);
            out << WireText(draw);
            // This also catches a file that could not be opened, because writing to it leaves the
            // stream failed.
            if (!out) return fail("draw: cannot write " + path);
            std::printf("draw %s: %zu primitives\n", view.c_str(), draw.calls.size());
        } else if (verb == "end" || verb == "accept") {
            std::string keep;
            row >> keep;
            // For "end" only the word keep commits; with another word or none the open build is
            // rolled back.
            run->End(verb == "accept" || keep == "keep");
            std::printf("%s: builds %d, commits %d, rollbacks %d\n", verb.c_str(), run->builds, run->commits,
                        run->rollbacks);
            // The edits the module finished itself (a build's own done).
            std::printf("dones: %zu\n", host.dones.size());
            if (!host.dones.empty())
                std::printf("last done: error %d, selection %d\n", host.dones.back().error, host.dones.back().selFlags);
        } else if (verb == "help") {
            const std::size_t before = host.Messages().size();
            run->Help();
            for (std::size_t k = before; k < host.Messages().size(); ++k)
                std::printf("message %d: %s\n", int(host.Messages()[k].kind), host.Messages()[k].text.c_str());
            std::printf("help: %zu messages\n", host.Messages().size() - before);
        } else if (verb == "done") {
            // Done destroys the tool's forms, so form is cleared with the run. lastForm stays, for
            // a press on the form of a finished tool.
            run->Done();
            run.reset();
            form = nullptr;
            std::printf("done\n");
        } else {
            return fail("unknown step " + verb);
        }
    }
    return true;
}
