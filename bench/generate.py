#!/usr/bin/env python3
"""Writes a data folder for benchmarks and manual trials of large task lists.

Usage: generate.py FOLDER N

pending.data gets N open tasks (projects, tags, priorities, due dates, annotations, some
dependencies, recurring templates with their instances, some waiting tasks); completed.data gets
4N completed or deleted tasks. Lines use the data-file form: [name:"value" ...] with the
attributes in name order. The output depends only on N.
"""

import json
import os
import random
import sys
import uuid

WORDS = ["buy", "milk", "call", "review", "the", "report", "fix", "garden", "door", "plan",
         "trip", "to", "Paris", "email", "Bob", "notes", "draft", "tax", "\u00e9t\u00e9", "a/b"]
PROJECTS = ["Home", "Home.Garden", "Work", "Work.Reports", "Travel", ""]
TAGS = ["next", "phone", "errand", "someday", "urgent", "home", "shop"]
PRIORITIES = ["H", "M", "L", ""]
START = 1700000000
FUTURE = 1900000000
DAY = 86400


def encode(value):
    # The JSON string escapes, then the two brackets as the line form's entities.
    text = json.dumps(value, ensure_ascii=False)[1:-1]
    return text.replace("[", "&open;").replace("]", "&close;")


def line(attributes):
    fields = " ".join('%s:"%s"' % (name, encode(value))
                      for name, value in sorted(attributes.items()) if value != "")
    return "[" + fields + "]\n"


def sentence(rng, words):
    return " ".join(rng.choice(WORDS) for _ in range(words))


def new_uuid(rng):
    return str(uuid.UUID(int=rng.getrandbits(128), version=4))


def base_task(rng, status):
    entry = START + rng.randrange(365 * DAY)
    task = {
        "uuid": new_uuid(rng),
        "status": status,
        "description": sentence(rng, rng.randrange(3, 10)),
        "entry": str(entry),
        "modified": str(entry + rng.randrange(DAY)),
        "project": rng.choice(PROJECTS),
        "priority": rng.choice(PRIORITIES),
    }
    tags = sorted(set(rng.choice(TAGS) for _ in range(rng.randrange(0, 3))))
    task["tags"] = ",".join(tags)
    if rng.random() < 0.5:
        task["due"] = str(entry + rng.randrange(1, 60) * DAY)
    for n in range(rng.choice([0, 0, 1, 2])):
        task["annotation_%d" % (entry + 60 * (n + 1))] = sentence(rng, rng.randrange(2, 8))
    return task


def pending_tasks(rng, count):
    tasks = []
    while len(tasks) < count:
        roll = rng.random()
        if roll < 0.02 and len(tasks) + 2 <= count:
            template = base_task(rng, "recurring")
            template["recur"] = rng.choice(["weekly", "daily", "monthly"])
            # Due in the future, so a run generates no backlog of missed instances.
            template["due"] = str(FUTURE + rng.randrange(30) * DAY)
            template["mask"] = "-"
            instance = dict(template)
            instance.update(uuid=new_uuid(rng), status="pending", parent=template["uuid"],
                            imask="0", recur=template["recur"], mask="")
            tasks += [template, instance]
            continue
        task = base_task(rng, "waiting" if roll < 0.05 else "pending")
        if task["status"] == "waiting":
            task["wait"] = str(int(task["entry"]) + 400 * DAY)
        if tasks and rng.random() < 0.1:
            blockers = rng.sample(tasks, min(len(tasks), rng.randrange(1, 3)))
            task["depends"] = ",".join(b["uuid"] for b in blockers)
        tasks.append(task)
    return tasks


def completed_tasks(rng, count):
    tasks = []
    for _ in range(count):
        task = base_task(rng, "deleted" if rng.random() < 0.1 else "completed")
        task["end"] = str(int(task["entry"]) + rng.randrange(1, 90) * DAY)
        tasks.append(task)
    return tasks


def main(argv):
    if len(argv) != 3 or not argv[2].isdigit():
        sys.stderr.write("usage: generate.py FOLDER N\n")
        return 2
    folder, count = argv[1], int(argv[2])
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(count)
    with open(os.path.join(folder, "pending.data"), "w", encoding="utf-8") as out:
        out.writelines(line(task) for task in pending_tasks(rng, count))
    with open(os.path.join(folder, "completed.data"), "w", encoding="utf-8") as out:
        out.writelines(line(task) for task in completed_tasks(rng, 4 * count))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
