# projects: the project hierarchy of the matching tasks with counts; _projects: the bare names.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=blank,label' >> orvrc
$ orv projects
No projects.
[exit 1]
$ orv _projects
$ printf '%s\n' '[description:"a" entry:"1781438400" project:"Home" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"b" entry:"1781438400" project:"Home" status:"pending" uuid:"00000000-0000-4000-8000-000000000002"]' '[description:"c" entry:"1781438400" project:"Home.Garden" status:"pending" uuid:"00000000-0000-4000-8000-000000000003"]' '[description:"d" entry:"1781438400" project:"Work" status:"pending" uuid:"00000000-0000-4000-8000-000000000004"]' '[description:"e" entry:"1781438400" status:"pending" uuid:"00000000-0000-4000-8000-000000000005"]' > data/pending.data
$ printf '%s\n' '[description:"f" end:"1781438400" entry:"1781438400" project:"Old" status:"completed" uuid:"00000000-0000-4000-8000-000000000006"]' '[description:"g" end:"1781438400" entry:"1781438400" project:"Gone" status:"deleted" uuid:"00000000-0000-4000-8000-000000000007"]' > data/completed.data
# Each ancestor first, with the total of its subtree; "(none)" is no project.
$ orv projects

Project  Tasks
-------- -----
(none)       1
Home         3
  Garden     1
Work         1

3 projects (5 tasks)
$ orv projects rc.verbose=nothing
(none)       1
Home         3
  Garden     1
Work         1
3 projects (5 tasks)
$ orv project:Work projects rc.verbose=nothing
Work        1
1 project (1 task)
# Completed tasks count with list.all.projects; deleted ones never do in projects, while
# _projects lists their names.
$ orv projects rc.verbose=nothing rc.list.all.projects=on
(none)       1
Home         3
  Garden     1
Old          1
Work         1
4 projects (6 tasks)
$ orv _projects
Home
Home.Garden
Work
$ orv _projects rc.list.all.projects=on
Gone
Home
Home.Garden
Old
Work
# Byte order of whole names: Home-x between Home and Home.Garden, upper case first.
$ printf '%s\n' '[description:"h" entry:"1781438400" project:"Home-x" status:"pending" uuid:"00000000-0000-4000-8000-000000000008"]' '[description:"i" entry:"1781438400" project:"alpha" status:"pending" uuid:"00000000-0000-4000-8000-000000000009"]' >> data/pending.data
$ orv projects rc.verbose=nothing
(none)       1
Home         3
Home-x       1
  Garden     1
Work         1
alpha        1
5 projects (7 tasks)
# An active context narrows projects but not _projects.
$ printf '%s\n' 'context=home' 'context.home=project:Home' >> orvrc
$ orv projects rc.verbose=nothing
Home         3
Home-x       1
  Garden     1
3 projects (4 tasks)
$ orv _projects
Home
Home-x
Home.Garden
Work
alpha
# Only tasks without a project.
$ orv /^e$/ projects rc.verbose=nothing rc.context=
(none)      1
0 projects (1 task)
# Nothing counted: every match deleted.
$ orv status:deleted projects rc.verbose=nothing rc.list.all.projects=on rc.context=
No projects.
[exit 1]
