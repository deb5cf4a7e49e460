# The report catalogue: the configured reports and the built-in report-like commands.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=label,blank' >> orvrc
# With the built-in defaults: 17 configured reports and the eleven fixed names.
$ orv reports

Report           Description
---------------- --------------------------------------------------
active           Active tasks
all              All tasks
blocked          Blocked tasks
blocking         Blocking tasks
burndown.daily   Shows a graphical burndown chart, by day
burndown.monthly Shows a graphical burndown chart, by month
burndown.weekly  Shows a graphical burndown chart, by week
completed        Completed tasks
ghistory.annual  Shows a graphical report of task history, by year
ghistory.monthly Shows a graphical report of task history, by month
history.annual   Shows a report of task history, by year
history.monthly  Shows a report of task history, by month
information      Shows all data and metadata
list             Most details of tasks
long             All details of tasks
ls               Few details of tasks
minimal          Minimal details of tasks
newest           Newest tasks
next             Most urgent tasks
oldest           Oldest tasks
overdue          Overdue tasks
projects         Shows all project names used
ready            Most urgent actionable tasks
recurring        Recurring Tasks
summary          Shows a report of task status by project
tags             Shows a list of all tags used
unblocked        Unblocked tasks
waiting          Waiting (hidden) tasks

28 reports
# A report defined by an override, without a description.
$ orv rc.report.mine.columns=id,description reports | sed -n '20p;$p'
mine
29 reports
$ orv rc.report.mine.columns=id,description rc.report.mine.description='My own' reports | sed -n '20p'
mine             My own
# Without blank lines the count line follows the table directly.
$ orv rc.verbose=nothing reports | sed -n '1p;$p'
active           Active tasks
28 reports
$ orv reports all
! The 'reports' command does not allow 'all'.
[exit 2]
