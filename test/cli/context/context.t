# A context is a context.NAME setting; the setting context names the active one.
$ printf '%s\n' 'verbose=blank,footnote,label,new-id,affected,context' > orvrc
$ orv add 'Paint the fence #urgent' project:Home
Created task 1.
$ orv add Write the report project:Work
Created task 2.
$ orv context define home project:Home
< y
Are you sure you want to add 'context.home' with a value of 'project:Home'? (yes/no) Context 'home' defined. Use 'orv context home' to activate.
$ orv context home
Context 'home' set. Use 'orv context none' to remove.
$ orv list
\
ID Project Description             Urg
-- ------- ----------------------- ----
 1 Home    Paint the fence #urgent    1
\
1 task
! Context 'home' set. Use 'orv context none' to remove.
# Commands that take no context see every task.
$ orv rc.verbose=nothing export | grep -c uuid
2
$ orv context list
\
Name Definition   Active
---- ------------ ------
home project:Home yes
\
$ orv context show
Context 'home' with filter 'project:Home' is currently applied.
$ orv _context
home
$ cat orvrc
verbose=blank,footnote,label,new-id,affected,context
context.home=project:Home
context=home
# A definition of several words is stored joined by single blanks; one holding "#" reads back.
$ orv rc.confirmation=off context define work +work or project:Work
Context 'work' defined. Use 'orv context work' to activate.
! Configuration override rc.confirmation:off
$ orv rc.confirmation=off context define urgent 'description.has:#urgent'
Context 'urgent' defined. Use 'orv context urgent' to activate.
! Configuration override rc.confirmation:off
$ grep -F 'context.' orvrc
context.home=project:Home
context.work=+work or project:Work
context.urgent=description.has:\u0023urgent
$ orv rc.verbose=label context list
Name   Definition              Active
------ ----------------------- ------
home   project:Home            yes
urgent description.has:#urgent no
work   +work or project:Work   no
$ orv context urgent
Context 'urgent' set. Use 'orv context none' to remove.
$ orv rc.verbose=nothing list
 1 Home    Paint the fence #urgent    1
# Deleting the active context deactivates it as well.
$ orv context delete urgent
< y
Are you sure you want to remove 'context.urgent'? (yes/no) Context 'urgent' deleted.
$ orv context show
No context is currently applied.
$ orv context delete urgent
Context 'urgent' not deleted.
[exit 2]
$ orv context delete home
< n
Are you sure you want to remove 'context.home'? (yes/no) Context 'home' not deleted.
[exit 1]
$ orv context work
Context 'work' set. Use 'orv context none' to remove.
$ orv context none
Context unset.
$ orv context none
Context not unset.
[exit 1]
# A definition that matches nothing asks first when confirmation is on.
$ md5sum orvrc > sums
$ orv context define empty project:Garden
< n
The filter 'project:Garden' matches 0 pending tasks. Do you wish to continue? (yes/no) 
! Context definition aborted.
[exit 2]
$ orv context define broken due.nosuch:today
! Filter validation failed: Error: unrecognized attribute modifier 'nosuch'.
[exit 2]
$ orv context define 'bad=name' +x
! The context name 'bad=name' cannot be stored: a name may not hold '=', '#' or control characters, nor begin or end with a blank.
[exit 2]
$ orv context nosuch
! Context 'nosuch' not found.
[exit 2]
$ md5sum --quiet -c sums
$ orv rc.confirmation=off context define empty project:Garden
Context 'empty' defined. Use 'orv context empty' to activate.
! Configuration override rc.confirmation:off
# Missing words are messages, not errors; subcommands are matched exactly.
$ orv context define lonely
Both context name and its definition must be provided.
[exit 1]
$ orv context delete
Context name needs to be specified.
[exit 1]
$ orv context lis
! Context 'lis' not found.
[exit 2]
$ orv context
$ orv context list
\
Name  Definition            Active
----- --------------------- ------
empty project:Garden        no
home  project:Home          no
work  +work or project:Work no
\
$ orv rc.verbose=nothing context delete empty
< y
Are you sure you want to remove 'context.empty'? (yes/no) Context 'empty' deleted.
$ orv rc.confirmation=off rc.verbose=nothing context delete home
Context 'home' deleted.
$ orv rc.confirmation=off rc.verbose=nothing context delete work
Context 'work' deleted.
$ orv context list
No contexts defined.
[exit 1]
$ cat -A orvrc
verbose=blank,footnote,label,new-id,affected,context$
